#include "pc/bios_data.h"

namespace semator::pc {

// The default machine: a colour adapter in mode 3, 80 x 25, page 0.
BiosData::BiosData() {
    SetVideoMode(3);
    SetColumns(80);
    SetPageSize(4096);
    SetActivePage(0);
    SetRowsMinusOne(24);
    SetCursorShape(0x0607);
}

}  // namespace semator::pc
