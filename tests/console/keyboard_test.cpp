/*
 * Types keys into the scripted host and checks what the keyboard functions make of them. A
 * function or cursor key arrives as two codes, zero and then its scan code, and many cases turn on
 * whether both are taken together. Ctrl-C is a plain character to ReadKey but a break to
 * KeyPressed. The break tests share the counter breaksRun, so each sets it back to 0 before it
 * installs a handler.
 */
#include <string>
#include <vector>

#include "console/keyboard.h"
#include "interlocking/operation_codes.h"
#include "support/fixture.h"

namespace semator::testing {
namespace {

using Keyboard = Fresh;

TEST_F(Keyboard, ReadKeyDeliversCharactersAndZeroThenTheScanCode) {
    struct Case {
        const char* what;
        std::vector<HostKey> typed;
        std::vector<Byte> read;
    };
    // One typed key may need two reads: F1 between two letters makes four codes out of three keys.
    const std::vector<Case> cases = {
        {"F1 between letters",
         {ScriptedHost::Char('a'), ScriptedHost::Scan(59), ScriptedHost::Char('b')},
         {'a', 0, 59, 'b'}},
        {"F12 and Up", {ScriptedHost::Scan(134), ScriptedHost::Scan(72)}, {0, 134, 0, 72}},
        {"Enter, Backspace, Esc, Tab",
         {ScriptedHost::Char(13), ScriptedHost::Char(8), ScriptedHost::Char(27), ScriptedHost::Char(9)},
         {13, 8, 27, 9}},
        {"Ctrl-C is a character to ReadKey", {ScriptedHost::Char(3)}, {3}},
        {"a Polish letter", {ScriptedHost::Char("ą"_cp[0])}, {0xA5}},
    };
    for (const auto& c : cases) {
        for (const HostKey& k : c.typed) host.Type(k);
        for (std::size_t i = 0; i < c.read.size(); ++i) EXPECT_EQ(ReadKey(), c.read[i]) << c.what << ", key " << i;
        // The cases share one machine without a reset, so a key left over here would be read by
        // the next case.
        EXPECT_EQ(pc::machine().dos.KeysWaiting(), 0u) << c.what;
    }
}

TEST_F(Keyboard, TheScanCodeOfAFunctionKeyWaitsAsAKey) {
    host.Type(ScriptedHost::Scan(68));
    EXPECT_EQ(ReadKey(), 0);
    // The zero was only the first half of the key; the scan code 68 still counts as a key waiting.
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 68);
    EXPECT_FALSE(KeyPressed());
}

TEST_F(Keyboard, ReadKeyWaitsForAKeyTypedLater) {
    host.TypeAfter(300, "k");
    const auto before = host.Elapsed();
    // ReadKey has to let the host's clock run on until the key arrives, exactly 300 hundredths
    // later.
    EXPECT_EQ(ReadKey(), 'k');
    EXPECT_EQ(host.Elapsed() - before, 300u);
}

// What the break handlers under test saw.
int breaksRun = 0;
// A type of its own, so that EXPECT_THROW cannot take some other exception for the handler's.
struct BreakTaken {};
// Counts before it throws, as nothing after the throw would run. The exception carries control out
// of KeyPressed, so the test can go on after the break.
void ThrowingBreak() {
    ++breaksRun;
    throw BreakTaken{};
}
// Hands control back to the caller, in which case the break still ends the program.
void ReturningBreak() { ++breaksRun; }

TEST_F(Keyboard, CtrlCWaitingRunsTheBreakHandlerFromKeyPressed) {
    breaksRun = 0;
    pc::machine().dos.SetBreakVector(ThrowingBreak);
    // The literal is in two pieces because "b" is a hexadecimal digit: written together, it would
    // be read as part of the escape after "a".
    host.Type(
        "a\x03"
        "b");
    EXPECT_TRUE(KeyPressed());  // "a" is first: no break yet
    EXPECT_EQ(ReadKey(), 'a');
    EXPECT_EQ(breaksRun, 0);
    // With "a" gone the Ctrl-C is first in line, so this call meets it and runs the handler.
    EXPECT_THROW(KeyPressed(), BreakTaken);
    EXPECT_EQ(breaksRun, 1);
    // The Ctrl-C was taken out; the key behind it is still there.
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 'b');
    EXPECT_EQ(breaksRun, 1);
}

TEST_F(Keyboard, ABreakNotTakenByAHandlerEndsTheProgramWith255) {
    struct Case {
        const char* what;
        pc::BreakHandler handler;
        int breaks;
    };
    // Both cases end with 255; only the count tells whether the handler was run before the end.
    const std::vector<Case> cases = {{"no handler", nullptr, 0}, {"a handler that returns", ReturningBreak, 1}};
    for (const auto& c : cases) {
        ResetEverything(host);
        breaksRun = 0;
        pc::machine().dos.SetBreakVector(c.handler);
        host.Type("\x03");
        EXPECT_EQ(ExitCodeOf([] { KeyPressed(); }), 255) << c.what;
        EXPECT_EQ(breaksRun, c.breaks) << c.what;
    }
}

TEST_F(Keyboard, ReadKeyTakesCtrlCWithoutABreak) {
    breaksRun = 0;
    // The throwing handler is there to make a wrongly taken break show, both as an exception and
    // in the count.
    pc::machine().dos.SetBreakVector(ThrowingBreak);
    host.Type("\x03");
    EXPECT_EQ(ReadKey(), 3);
    EXPECT_EQ(breaksRun, 0);
}

TEST_F(Keyboard, FlushKeysDropsEveryKeyTypedBeforeIt) {
    struct Case {
        const char* what;
        std::string typed;
        int readFirst;  // keys read before the flush
    };
    // A '\0' in typed stands for F1. Reading one code of it leaves scan code 59 waiting, which the
    // flush has to drop as well.
    const std::vector<Case> cases = {
        {"three keys", "abc", 0},
        {"more than the buffer holds", std::string(40, 'k'), 0},
        {"a function key half read", std::string(1, '\0'), 1},
        {"nothing", "", 0},
    };
    for (const auto& c : cases) {
        ResetEverything(host);
        for (char k : c.typed) host.Type(k == '\0' ? ScriptedHost::Scan(59) : ScriptedHost::Char(static_cast<Byte>(k)));
        for (int i = 0; i < c.readFirst; ++i) ReadKey();
        // Due 10 hundredths from now, so it is not there yet when the flush runs. If FlushKeys
        // waited for keys it would swallow this one.
        host.TypeAfter(10, "x");  // typed after the flush
        FlushKeys();
        EXPECT_FALSE(KeyPressed()) << c.what;
        EXPECT_EQ(ReadKey(), 'x') << c.what;
        EXPECT_FALSE(KeyPressed()) << c.what;
    }
}

TEST_F(Keyboard, InsertOnSetsTheInsertBitOnly) {
    struct Case {
        Byte before, after;
    };
    // Only bit 0x80 is added and the others stay: 0x23 becomes 0xA3, and 0x80 stays as it is.
    const std::vector<Case> cases = {{0x00, 0x80}, {0x23, 0xA3}, {0x80, 0x80}, {0x7F, 0xFF}};
    auto& bios = pc::machine().bios;
    for (const auto& c : cases) {
        bios.SetKeyboardStatus(c.before);
        InsertOn();
        EXPECT_EQ(bios.KeyboardStatus(), c.after) << int{c.before};
    }
}

TEST_F(Keyboard, CommandKeysAreUpperCasedOnlyForAsciiLetters) {
    struct Case {
        Byte typed;
        Byte read;
    };
    // The brace is the character right after 'z' and guards the upper end of the folded range;
    // 0xA5 is a Polish letter, which stays as typed.
    const Case cases[] = {{'a', 'A'}, {'d', 'D'},   {'q', 'Q'}, {'z', 'Z'},
                          {'A', 'A'}, {0xA5, 0xA5}, {'+', '+'}, {'{', '{'}};
    for (const Case& c : cases) {
        host.Type(ScriptedHost::Char(c.typed));
        EXPECT_EQ(ReadCommandKey(), c.read) << int{c.typed};
    }
}

TEST_F(Keyboard, WaitAnyKeyTakesATwoCodeKeyWhole) {
    host.Type(ScriptedHost::Scan(59));
    host.Type("k");
    WaitAnyKey();
    // Had WaitAnyKey taken only the zero, this would read the scan code 59 instead of the "k".
    EXPECT_EQ(ReadCommandKey(), 'K');
}

// Keys typed in order, the set they are checked against, and the code the first ReadAllowedKey
// must return.
struct AllowedKeyCase {
    const char* name;
    std::vector<HostKey> keys;
    CharSet set;
    Byte expected;
};

TEST_F(Keyboard, ReadAllowedKeySwallowsKeysOutsideTheSet) {
    // Holds capitals only, yet a typed 'n' is accepted as 'N': the key is upper-cased before it is
    // looked up.
    const CharSet quitKeys = MakeCharSet("NT"_cp);
    const std::vector<AllowedKeyCase> cases = {
        {"a lower-case letter comes back upper-cased", {ScriptedHost::Char('a')}, kOperationCodeKeys, 'A'},
        {"space and punctuation are swallowed",
         {ScriptedHost::Char(' '), ScriptedHost::Char(','), ScriptedHost::Char('x')},
         kOperationCodeKeys,
         'X'},
        // The scan code of Up is the code of "H": it must not count as a letter.
        {"a cursor key is read whole", {ScriptedHost::Scan(72), ScriptedHost::Char('1')}, kOperationCodeKeys, '1'},
        {"a function key is read whole", {ScriptedHost::Scan(59), ScriptedHost::Char('\r')}, kOperationCodeKeys, 13},
        {"another set", {ScriptedHost::Char('q'), ScriptedHost::Char('A'), ScriptedHost::Char('n')}, quitKeys, 'N'},
    };
    for (const AllowedKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (HostKey key : c.keys) host.Type(key);
        // The second read below must give this "Z", which shows that the first took the case's
        // keys and no more.
        host.Type("Z");  // must stay unread
        EXPECT_EQ(ReadAllowedKey(c.set), c.expected);
        EXPECT_EQ(ReadAllowedKey(kOperationCodeKeys), 'Z');
    }
}

}  // namespace
}  // namespace semator::testing
