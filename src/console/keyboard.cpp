#include "console/keyboard.h"

#include "pc/machine.h"

namespace semator {

Byte ReadKey() { return pc::machine().dos.ReadCharNoEcho(); }
bool KeyPressed() { return pc::machine().dos.InputStatus(); }
void FlushKeys() { pc::machine().dos.FlushInput(); }

void InsertOn() {
    auto& bios = pc::machine().bios;
    bios.SetKeyboardStatus(bios.KeyboardStatus() | pc::BiosData::kInsertActive);
}

}  // namespace semator
