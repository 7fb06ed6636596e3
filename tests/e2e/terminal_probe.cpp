// A small program on the terminal host for the end-to-end tests of the host itself: it draws a
// fixed pattern, shows the codes of each key it reads, and writes standard output on request.
//   PRINT  writes code page 852 bytes to standard output and ends, without the screen
//   HOLD   writes a line to standard output while the screen is up
// The key q ends it through the console's exit; so does the break key.

#include "app/terminal_main.h"
#include "console/formatting.h"
#include "console/keyboard.h"
#include "console/output.h"
#include "console/timing.h"
#include "console/video.h"
#include "pc/machine.h"
#include "pc/program_exit.h"
#include "polish/code_page.h"
#include "shell/reset.h"

namespace semator {
namespace {

int Probe(Host& host) {
    try {
        ResetEverything(host);
        InsertOn();
        ChooseCodePage();
        CheckVideoMode();
        auto& dos = pc::machine().dos;
        if (FindSwitch("PRINT"_cp) != 0) {
            const TextView text = "Łupków ╔═╗\r\n"_cp;
            dos.WriteStandardOutput(std::span<const Byte>(text.begin(), text.size));
            dos.Exit(0);
        }
        ConsoleStart();
        WriteText(1, 1, 0x1F, "Łupków ╔═╗ ■"_cp);
        PutCell(14, 1, 0x1F, 251);
        WriteText(1, 2, 0x4E, "yellow on red"_cp);
        WriteText(1, 25, 0x70, "bottom"_cp);
        if (FindSwitch("HOLD"_cp) != 0) PrintLine("held until the end"_cp);
        Word count = 0;
        for (;;) {
            ReadTime();
            if (!KeyPressed()) continue;
            const Byte key = ReadKey();
            String shown = "key "_cp + NumberText(++count) + ": "_cp + ByteText(key);
            if (key == 0) shown += ","_cp + ByteText(ReadKey());
            WriteText(1, 3, 0x07, shown + Spaces(20));
            if (key == 'q') ConsoleExit();
        }
    } catch (const pc::ProgramExit& e) {
        return e.code;
    }
}

}  // namespace
}  // namespace semator

int main(int argc, char** argv) { return semator::RunInTerminalWith(argc, argv, semator::Probe); }
