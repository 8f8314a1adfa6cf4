#pragma once

// The windows' captions: whole translations (windowCaption), laid out to fit.
#include "frame/DesignText.h"
