#include "frame/ui/IdentityWindow.h"

#include "frame/BrandPictures.h"
#include "frame/DesignText.h"
#include "frame/ProgramSettings.h"
#include "frame/Session.h"
#include "frame/ui/Dialogs.h"
#include "frame/ui/Mnemonics.h"
#include "frame/ui/TabOrder.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

namespace diurna {
namespace {

// Typed characters from the rejected set are ignored.
class IdentityValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return withoutRejectedCharacters(input) == input ? Acceptable : Invalid;
    }
};

const char* const kSection = "ID";

} // namespace

IdentityWindow::IdentityWindow(Session& session, QWidget* parent)
    : QDialog(parent), session_(session), name_(new QLineEdit(this)), id_(new QLineEdit(this)),
      emailTo_(new QLineEdit(this)), emailCC_(new QLineEdit(this)), email_(new QLineEdit(this)),
      vsfDir_(new QLineEdit(this)), browse_(new QPushButton(QStringLiteral("..."), this)),
      ok_(new QPushButton(this)), next_(new QPushButton(this)), cancel_(new QPushButton(this)) {
    setObjectName(QStringLiteral("IdentityWindow"));
    setWindowTitle(session.text(356, "Sender data"));
    const bool zent = session.settings.values().brandCode == QLatin1String("ZENT");

    auto* validator = new IdentityValidator(this);
    const struct {
        QLineEdit* edit;
        const char* objectName;
        int number;
        const char* design;
    } rows[] = {
        {name_, "name", 354, "User name_____________________"},
        {id_, "id", zent ? 524 : 355, "Identification number_________"},
        {email_, "email", 357, "User e-mail___________________"},
        {emailTo_, "emailTo", 358, "Recipient e-mail______________"},
        {emailCC_, "emailCC", zent ? 525 : 359, "Copy recipient (CC)___________"},
        {vsfDir_, "vsfDir", 360, "Folder for exchange files_____"},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    int row = 0;
    for (const auto& r : rows) {
        r.edit->setObjectName(QLatin1String(r.objectName));
        const QString text = windowCaption(session, r.number, r.design);
        // Every field is required (identityAcceptable), so every caption carries the mark.
        auto* label = new QLabel(text + QStringLiteral(" *"), this);
        label->setObjectName(QLatin1String(r.objectName) + QStringLiteral("Caption"));
        label->setBuddy(r.edit);
        grid->addWidget(label, row, 0);
        if (r.edit == vsfDir_) {
            auto* line = new QHBoxLayout;
            line->addWidget(vsfDir_, 1);
            line->addWidget(browse_);
            grid->addLayout(line, row, 1);
        } else {
            r.edit->setValidator(validator);
            grid->addWidget(r.edit, row, 1);
        }
        connect(r.edit, &QLineEdit::textChanged, this, &IdentityWindow::updateButtons);
        ++row;
    }
    name_->setMaxLength(kIdentityNameLimit);
    id_->setMaxLength(kIdentityIdLimit);
    vsfDir_->setReadOnly(true);
    browse_->setObjectName(QStringLiteral("browse"));
    // Narrow, but never so narrow that the style clips its dots.
    browse_->setFixedWidth(std::max(36, browse_->minimumSizeHint().width()));
    connect(browse_, &QPushButton::clicked, this, &IdentityWindow::chooseFolder);

    auto* hint = new QLabel(session.text(361, "All fields marked with * must be filled in."), this);
    hint->setObjectName(QStringLiteral("hint"));
    hint->setWordWrap(true);

    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setText(QStringLiteral("OK"));
    next_->setObjectName(QStringLiteral("next"));
    next_->setText(session.text(13, "OK"));
    cancel_->setObjectName(QStringLiteral("cancel"));
    cancel_->setText(session.text(14, "Cancel"));
    connect(ok_, &QPushButton::clicked, this, [this] { finish(Outcome::Ok); });
    connect(next_, &QPushButton::clicked, this, [this] { finish(Outcome::Next); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(next_);
    buttons->addWidget(cancel_);

    auto* heading = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap::fromImage(
        programIcon().scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    auto* title = new QLabel(windowTitle(), this);
    QFont titleFont = title->font();
    titleFont.setPointSize(titleFont.pointSize() + 4);
    titleFont.setBold(true);
    title->setFont(titleFont);
    heading->addWidget(picture);
    heading->addSpacing(8);
    heading->addWidget(title, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 14);
    layout->addLayout(heading);
    layout->addSpacing(10);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addWidget(hint);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    setMinimumWidth(560);
    assignMnemonics(this);
    // The fields were made in the order of their members; Tab follows the rows of the screen.
    chainTabOrder({name_, id_, email_, emailTo_, emailCC_, vsfDir_, browse_, ok_, next_, cancel_});
}

IdentityWindow::Outcome IdentityWindow::open(Purpose purpose) {
    load();
    ok_->setVisible(purpose != Purpose::Sending);
    next_->setVisible(purpose == Purpose::Sending);
    cancel_->setVisible(purpose != Purpose::FirstUse);
    (purpose == Purpose::Sending ? next_ : ok_)->setDefault(true);
    outcome_ = Outcome::Cancelled;
    exec();
    return outcome_;
}

void IdentityWindow::load() {
    const Configuration& c = session_.settings.configuration();
    auto value = [&](const char* key) {
        return c.text(QLatin1String(kSection), QLatin1String(key));
    };
    const QSignalBlocker blockName(name_), blockId(id_), blockTo(emailTo_), blockCC(emailCC_),
        blockEmail(email_), blockDir(vsfDir_);
    name_->setText(value("Name"));
    id_->setText(value("ID"));
    email_->setText(value("Email"));
    emailTo_->setText(value("EmailTo"));
    emailCC_->setText(value("EmailCC"));
    emailSign_ = value("EmailSign");
    // A folder that is gone (or never set) shows empty, which keeps OK off until one is chosen.
    const QString dir = value("VSFDir");
    vsfDir_->setText(!isUnsetDirectory(dir) && QFileInfo(dir).isDir() ? dir : QString());
    updateButtons();
}

IdentityFields IdentityWindow::fields() const {
    return {name_->text(),  id_->text(),     emailTo_->text(), emailCC_->text(),
            email_->text(), vsfDir_->text(), emailSign_};
}

void IdentityWindow::updateButtons() {
    const bool acceptable = identityAcceptable(fields());
    ok_->setEnabled(acceptable);
    next_->setEnabled(acceptable);
}

void IdentityWindow::chooseFolder() {
    const QString start = vsfDir_->text().isEmpty() ? QDir::homePath() : vsfDir_->text();
    const QString chosen =
        dialogs().chooseFolder(session_.text(360, "Folder for exchange files"), start);
    if (!chosen.isEmpty())
        vsfDir_->setText(chosen);
}

void IdentityWindow::finish(Outcome outcome) {
    const IdentityFields f = fields();
    // One write: the identity lands whole or not at all.
    const ConfigValues keys = {{QStringLiteral("Name"), f.name},
                               {QStringLiteral("ID"), f.id},
                               {QStringLiteral("Email"), f.email},
                               {QStringLiteral("EmailTo"), f.emailTo},
                               {QStringLiteral("EmailCC"), f.emailCC},
                               {QStringLiteral("EmailSign"), f.emailSign},
                               {QStringLiteral("VSFDir"), withTrailingSlash(f.vsfDir)}};
    if (auto written = session_.settings.write(QLatin1String(kSection), keys); !written) {
        dialogs().error(written.error());
        return;
    }
    outcome_ = outcome;
    accept();
}

} // namespace diurna
