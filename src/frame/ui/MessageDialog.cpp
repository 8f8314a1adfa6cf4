#include "frame/ui/MessageDialog.h"

#include "frame/Session.h"

#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>

namespace diurna {
namespace {

QString caption(const Session* session, int number, const char* english) {
    return session ? session->text(number, english) : QString::fromUtf8(english);
}

QFont lineFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(13);
    return font;
}

} // namespace

MessageDialog::MessageDialog(const Session* session, const QStringList& lines, MessageKind kind,
                             int buttons, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("MessageDialog"));
    struct KindLook {
        int captionNumber;
        const char* english;
        QStyle::StandardPixmap picture;
    };
    const KindLook looks[] = {
        {164, "Warning", QStyle::SP_MessageBoxWarning},
        {162, "Error", QStyle::SP_MessageBoxCritical},
        {165, "Information", QStyle::SP_MessageBoxInformation},
        {163, "Question", QStyle::SP_MessageBoxQuestion},
    };
    const KindLook& look = looks[static_cast<int>(kind)];
    setWindowTitle(caption(session, look.captionNumber, look.english));

    const QFont font = lineFont();
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const MessageDialogLayout layout =
        layOutMessageDialog(static_cast<int>(lines.size()), widest, buttons);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setPixmap(style()->standardIcon(look.picture).pixmap(32, 32));
    picture->setGeometry(QRect(layout.picture, QSize(32, 32)));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        auto* label = new QLabel(lines[i], this);
        label->setObjectName(QStringLiteral("line%1").arg(i));
        label->setFont(font);
        label->setTextFormat(Qt::PlainText);
        label->setGeometry(QRect(layout.lines[i], QSize(widest + 8, kMessageLineHeight)));
    }

    const struct {
        int button;
        int result;
        int captionNumber;
        const char* english;
    } kinds[] = {{DialogButton::Yes, DialogResult::Yes, 7, "Yes"},
                 {DialogButton::No, DialogResult::No, 8, "No"},
                 {DialogButton::Ok, DialogResult::Ok, 13, "OK"},
                 {DialogButton::Cancel, DialogResult::Cancel, 14, "Cancel"}};
    int place = 0;
    for (const auto& k : kinds) {
        if (!(buttons & k.button))
            continue;
        addButton(k.button, k.result, caption(session, k.captionNumber, k.english),
                  layout.buttons[place++]);
    }
    if (buttons & DialogButton::Cancel)
        escapeResult_ = DialogResult::Cancel;
    else if (buttons & DialogButton::No)
        escapeResult_ = DialogResult::No;
    else if (buttons & DialogButton::Ok)
        escapeResult_ = DialogResult::Ok;
    result_ = escapeResult_;
    setFixedSize(layout.size);
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void MessageDialog::addButton(int button, int result, const QString& text, const QRect& place) {
    auto* push = new QPushButton(text, this);
    push->setObjectName(QStringLiteral("button%1").arg(button));
    push->setGeometry(place);
    if (findChildren<QPushButton*>().size() == 1) {
        push->setDefault(true);
        push->setFocus();
    }
    connect(push, &QPushButton::clicked, this, [this, result] {
        result_ = result;
        accept();
    });
}

void MessageDialog::reject() {
    result_ = escapeResult_;
    QDialog::reject();
}

int MessageDialog::ask() {
    exec();
    return result_;
}

} // namespace diurna
