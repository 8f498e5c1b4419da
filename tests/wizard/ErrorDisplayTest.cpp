/*
 * Checks how something thrown in a handler turns into one error text for the user. Handlers run
 * either directly through runHandler or from a button's signal through connectHandler; in both
 * cases the exception ends there and its text reaches the ScriptedDialogs object, whose list of
 * errors the tests read.
 */
#include "ErrorDisplay.h"

#include "Failure.h"
#include "Messages.h"
#include "ScriptedDialogs.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

namespace quill {
namespace {

TEST(ErrorDisplay, ShowsEachKindOfFailureWithTheClosingDotRule)
{
    struct Case {
        const char* name;
        std::function<void()> handler;
        QString shown;
    };
    // The last character decides on the dot: a letter, digit or colon gets one, while a dot,
    // blank, quote or closing bracket does not, and an empty text stays empty. The Cyrillic case
    // also needs what() to be read as UTF-8.
    const Case cases[] = {
        {"conversion failure gets a dot",
         [] { throw Failure(msg::notAnInteger(QStringLiteral("abc"))); },
         QStringLiteral("'abc' is not a valid integer value.")},
        {"message ending in a dot stays",
         [] { throw Failure(QStringLiteral("Cannot open file \"/x\". No such file.")); },
         QStringLiteral("Cannot open file \"/x\". No such file.")},
        {"message ending in a digit gets a dot",
         [] { throw Failure(QStringLiteral("Bitmap of 5 × 7")); },
         QStringLiteral("Bitmap of 5 × 7.")},
        {"message ending in a colon gets a dot", [] { throw Failure(QStringLiteral("reason:")); },
         QStringLiteral("reason:.")},
        {"message ending in a blank stays", [] { throw Failure(QStringLiteral("gone ")); },
         QStringLiteral("gone ")},
        {"message ending in a quote stays", [] { throw Failure(QStringLiteral("'x'")); },
         QStringLiteral("'x'")},
        {"message ending in a bracket stays", [] { throw Failure(QStringLiteral("(x)")); },
         QStringLiteral("(x)")},
        {"empty message stays empty", [] { throw Failure(QString()); }, QString()},
        {"out of memory", [] { throw std::bad_alloc(); }, msg::outOfMemory() + '.'},
        {"other std::exception shows what()", [] { throw std::runtime_error("Ошибка чтения"); },
         QStringLiteral("Ошибка чтения.")},
        {"anything else", [] { throw 42; }, msg::unknownFailure() + '.'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New for each case, so the count of one below belongs to this handler alone.
        quill::test::ScriptedDialogs dialogs;
        EXPECT_NO_THROW(runHandler(dialogs, c.handler));
        // Holds for the empty message too: it is still reported, as an empty text.
        ASSERT_EQ(dialogs.errors().size(), 1);
        EXPECT_EQ(dialogs.errors()[0], c.shown);
    }
}

TEST(ErrorDisplay, HandlerThatSucceedsShowsNothing)
{
    quill::test::ScriptedDialogs dialogs;
    bool ran = false;
    runHandler(dialogs, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST(ErrorDisplay, HandlerStopsAtTheFailureAndKeepsWhatItChanged)
{
    quill::test::ScriptedDialogs dialogs;
    int before = 0, after = 0;
    runHandler(dialogs, [&] {
        before = 1;
        throw Failure(msg::rangeCheckError());
        after = 1;
    });
    // What the handler did before the throw is not rolled back.
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("Range check error.")});
}

TEST(ErrorDisplay, ConnectedHandlerCatchesAndGetsSignalArgumentsWhenItTakesThem)
{
    quill::test::ScriptedDialogs dialogs;
    QPushButton button;
    // Needed because toggle() does nothing on a button that is not checkable, and then no signal
    // would come.
    button.setCheckable(true);
    bool withArgument = false;
    int withoutArgument = 0;
    connectHandler(&button, &QPushButton::toggled, &button, dialogs, [&](bool checked) {
        withArgument = checked;
        throw Failure(msg::divisionByZero());
    });
    // Connected to the same signal but takes no argument, so the checked state has to be dropped
    // for it.
    connectHandler(&button, &QPushButton::toggled, &button, dialogs, [&] { ++withoutArgument; });

    // Both handlers run inside this call, so their results can be read right after it. Qt does not
    // support exceptions leaving a slot, hence the catch has to happen within the connection.
    EXPECT_NO_THROW(button.toggle());
    EXPECT_TRUE(withArgument);
    // The failure of the first handler must not keep the second from running.
    EXPECT_EQ(withoutArgument, 1);
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("Division by zero.")});
}

} // namespace
} // namespace quill
