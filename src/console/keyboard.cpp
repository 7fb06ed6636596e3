/*
 * Takes keys from DOS one code at a time; ReadAllowedKey and WaitAnyKey also read the second code
 * of a key whose first is 0, so no scan code is left to pass for a character.
 */
#include "console/keyboard.h"

#include "base/upper_case.h"
#include "pc/machine.h"

namespace semator {

Byte ReadKey() { return pc::machine().dos.ReadCharNoEcho(); }

Byte ReadCommandKey() { return UpperCase(ReadKey()); }

Byte ReadAllowedKey(const CharSet& set) {
    while (true) {
        Byte c = ReadKey();
        if (c == 0) {
            ReadKey();  // the scan code of a key without a character
        } else {
            c = UpperCase(c);
        }
        if (InCharSet(set, c)) return c;
    }
}

void WaitAnyKey() {
    if (ReadKey() == 0) ReadKey();
}

bool KeyPressed() { return pc::machine().dos.InputStatus(); }
void FlushKeys() { pc::machine().dos.FlushInput(); }

void InsertOn() {
    auto& bios = pc::machine().bios;
    // The OR keeps the other status bits as they are.
    bios.SetKeyboardStatus(bios.KeyboardStatus() | pc::BiosData::kInsertActive);
}

}  // namespace semator
