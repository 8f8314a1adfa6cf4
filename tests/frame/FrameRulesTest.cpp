// Small rules of the application frame: command line, caption, hidden commands, message dialog
// geometry, identity input, hosted-mode lines and the command button layout.

#include "frame/Caption.h"
#include "frame/CommandButtonLayout.h"
#include "frame/CommandLine.h"
#include "frame/HiddenCommandBuffer.h"
#include "frame/HostMessage.h"
#include "frame/IdentityInput.h"
#include "frame/MessageDialogLayout.h"

#include <gtest/gtest.h>

using namespace diurna;

TEST(CommandLine, ExchangeFileInAnyCaseElseDecimalHostNumber) {
    using Kind = StartRequest::Kind;
    struct Case {
        QStringList arguments;
        Kind kind;
        const char* joined;
        std::optional<quint64> host;
    };
    const Case cases[] = {
        {{}, Kind::Nothing, "", std::nullopt},
        {{"/data/Kiss Anna.vsc"}, Kind::ExchangeFile, "/data/Kiss Anna.vsc ", std::nullopt},
        {{"/data/KISS.VSC"}, Kind::ExchangeFile, "/data/KISS.VSC ", std::nullopt},
        {{"/data/Kiss", "Anna.VsF"}, Kind::ExchangeFile, "/data/Kiss Anna.VsF ", std::nullopt},
        {{"4711", "x.vsc"}, Kind::ExchangeFile, "4711 x.vsc ", std::nullopt},
        {{"4711"}, Kind::Host, "4711 ", 4711},
        {{"4711", "extra"}, Kind::Host, "4711 extra ", 4711},
        {{"vsc"}, Kind::ExchangeFile, "vsc ", std::nullopt},
        {{"notes.txt"}, Kind::Unusable, "notes.txt ", std::nullopt},
        {{"-5"}, Kind::Unusable, "-5 ", std::nullopt},
    };
    for (const Case& c : cases) {
        const StartRequest request = classifyArguments(c.arguments);
        const std::string name = c.arguments.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(request.kind, c.kind) << name;
        EXPECT_EQ(request.joined, QString::fromUtf8(c.joined)) << name;
        EXPECT_EQ(request.hostNumber, c.host) << name;
    }
}

TEST(Caption, HungarianCapitalsAndTheParts) {
    EXPECT_EQ(hungarianCapitals(QStringLiteral("őrült űrhajós ágnes éva ída ödön úri ügy")),
              QStringLiteral("ŐRÜLT ŰRHAJÓS ÁGNES ÉVA ÍDA ÖDÖN ÚRI ÜGY"));
    const QString longName = QString(260, QChar(u'ő'));
    const QString capitals = hungarianCapitals(longName);
    EXPECT_EQ(capitals.left(255), QString(255, QChar(u'Ő')));
    EXPECT_EQ(capitals.mid(255), QString(5, QChar(u'ő')));

    const QString blanks30(30, QLatin1Char(' '));
    const QString doctor = captionName(QStringLiteral("Szőke"), QStringLiteral("Ödön"));
    EXPECT_EQ(doctor, QStringLiteral("SZŐKE   ÖDÖN"));
    EXPECT_EQ(composeCaption(QStringLiteral("Diurna"), doctor, QString()),
              QStringLiteral("Diurna") + blanks30 + doctor);
    EXPECT_EQ(composeCaption(QStringLiteral("Diurna"), doctor, QStringLiteral("KISS   ANNA")),
              QStringLiteral("Diurna") + blanks30 + doctor + blanks30 +
                  QStringLiteral("KISS   ANNA"));
    EXPECT_EQ(composeCaption(QStringLiteral("Diurna"), QString(), QString()),
              QStringLiteral("Diurna"));
}

TEST(HiddenCommandBuffer, CollectsBetweenHashesAndDeleteEmptiesTheBuffer) {
    struct Case {
        const char* typed; // '\x7f' stands for the Delete key
        std::vector<const char*> finished;
    };
    const Case cases[] = {
        {"#kolb#", {"#kolb#"}},
        {"ab#plumage#cd", {"#plumage#"}},
        {"#plum\x7f#age#", {"#"}}, // the version command is not shown
        {"#plum\x7f"
         "kolb#",
         {"kolb#"}}, // the "#" went with the rest
        {"\x7f#kolb#", {"#kolb#"}},
        {"##", {"##"}},
        {"kolb", {}},
    };
    for (const Case& c : cases) {
        HiddenCommandBuffer buffer;
        std::vector<std::string> finished;
        for (const char* p = c.typed; *p; ++p) {
            if (*p == '\x7f') {
                buffer.clear();
                continue;
            }
            if (auto done = buffer.type(QLatin1Char(*p)))
                finished.push_back(done->toStdString());
        }
        std::vector<std::string> expected(c.finished.begin(), c.finished.end());
        EXPECT_EQ(finished, expected) << c.typed;
    }
}

TEST(MessageDialogLayout, SizeFollowsLinesAndWidestLine) {
    for (int lines = 1; lines <= 5; ++lines) {
        const auto layout = layOutMessageDialog(lines, 300, DialogButton::Yes | DialogButton::No);
        EXPECT_EQ(layout.size, QSize(428, 17 * (lines - 1) + 57 + 60)) << lines;
        ASSERT_EQ(layout.lines.size(), lines);
        EXPECT_EQ(layout.lines.back(), QPoint(64, 8 + 17 * (lines - 1)));
        ASSERT_EQ(layout.buttons.size(), 2);
        EXPECT_EQ(layout.buttons[0].topLeft(), QPoint(8, layout.size.height() - 40));
        EXPECT_EQ(layout.buttons[1].topLeft(), QPoint(88, layout.size.height() - 40));
    }
    const auto all =
        layOutMessageDialog(1, 300, DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
    EXPECT_EQ(all.buttons[2].left(), 168);
    // A short text must not cut the Cancel button off.
    const auto shortText =
        layOutMessageDialog(1, 20, DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
    EXPECT_GE(shortText.size.width(), shortText.buttons[2].right() + 1);
}

TEST(IdentityInput, RejectedCharactersAndTheEnablingRule) {
    for (QChar c : QStringLiteral("!%&()*/<=>?[\\]{}"))
        EXPECT_TRUE(isRejectedIdentityCharacter(c)) << QString(c).toStdString();
    for (QChar c : QStringLiteral("aZ09 .@-_+,;:őŰ#"))
        EXPECT_FALSE(isRejectedIdentityCharacter(c)) << QString(c).toStdString();
    EXPECT_EQ(withoutRejectedCharacters(QStringLiteral("dr. <Kiss> (Anna)")),
              QStringLiteral("dr. Kiss Anna"));

    const IdentityFields full{QStringLiteral("Kiss Anna"), QStringLiteral("42"),
                              QStringLiteral("to@x.hu"),   QStringLiteral("cc@x.hu"),
                              QStringLiteral("me@x.hu"),   QStringLiteral("/srv/vsf/"),
                              QStringLiteral("sign.bmp")};
    EXPECT_TRUE(identityAcceptable(full));
    IdentityFields noSignature = full;
    noSignature.emailSign.clear();
    EXPECT_TRUE(identityAcceptable(noSignature));
    // The window accepts exactly what the start-up check asks for, or it would come back at
    // every start with OK disabled.
    for (QString IdentityFields::*required :
         {&IdentityFields::name, &IdentityFields::id, &IdentityFields::email,
          &IdentityFields::emailTo, &IdentityFields::emailCC, &IdentityFields::vsfDir}) {
        IdentityFields missing = full;
        (missing.*required).clear();
        EXPECT_FALSE(identityAcceptable(missing));
    }
}

TEST(HostMessage, LinesBothWays) {
    EXPECT_EQ(shownLine(12345), QByteArray("4CA 12345 2\n"));
    EXPECT_EQ(closeLine(), QByteArray("CLOSE\n"));
    struct Case {
        const char* line;
        std::optional<HostMessage::Kind> kind;
        int parameter;
    };
    const Case cases[] = {{"4C8", HostMessage::Kind::TakeOver, 0},
                          {"4c8\r", HostMessage::Kind::TakeOver, 0},
                          {"CLOSE 2", HostMessage::Kind::Close, 2},
                          {"close 1", HostMessage::Kind::Close, 1},
                          {"CLOSE", HostMessage::Kind::Close, 0},
                          {"CLOSE x", std::nullopt, 0},
                          {"4CA 1 2", std::nullopt, 0},
                          {"", std::nullopt, 0}};
    for (const Case& c : cases) {
        const auto message = parseHostLine(c.line);
        ASSERT_EQ(message.has_value(), c.kind.has_value()) << c.line;
        if (message) {
            EXPECT_EQ(message->kind, *c.kind) << c.line;
            EXPECT_EQ(message->parameter, c.parameter) << c.line;
        }
    }
}

TEST(CommandButtonLayout, CompactSetIsTwoRowsOfFiveAlongTheEdges) {
    const QVector<QRect> rects = commandButtonRects(QStringLiteral("ORB"));
    ASSERT_EQ(rects.size(), kMainCommandCount);
    const QRect client(QPoint(0, 0), kMainClientSize);
    for (int i = 0; i < kMainCommandCount; ++i) {
        EXPECT_EQ(rects[i].size(), QSize(158, 86));
        EXPECT_TRUE(client.contains(rects[i])) << i;
        EXPECT_EQ(rects[i].top(), i < 5 ? 0 : 574 - 86) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(rects[i].intersects(rects[j])) << i << " " << j;
    }
    for (const QString& brand : {QStringLiteral("NOVA"), QStringLiteral("ZENT")}) {
        const QVector<QRect> large = commandButtonRects(brand);
        ASSERT_EQ(large.size(), kMainCommandCount);
        for (const QRect& r : large)
            EXPECT_TRUE(client.contains(r));
    }
    EXPECT_DOUBLE_EQ(mainWindowScale(640), 0.8);
    EXPECT_DOUBLE_EQ(mainWindowScale(1024), 1.0);
}
