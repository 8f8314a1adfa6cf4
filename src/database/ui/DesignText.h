#pragma once

// The windows' captions are fitted the same way as the printed reports' ones.
#include "frame/DesignText.h"
