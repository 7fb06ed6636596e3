# The layers of the game, one folder of src/ each, and which layers each may use: the one table
# of the dependency rule. The build links each layer's library to the layers it may use and to
# no other, and tools/check_layers.cmake (a test) holds every #include of src/ to this table;
# docs/architecture.md shows it. A layer uses its own folder freely. src/main.cpp uses the app.
set(SEMATOR_LAYERS board app shell coach par signalman simulation interlocking display state console polish pc
                   terminal browser recording online host base)

set(SEMATOR_USES_board app shell par simulation state recording online host base)
set(SEMATOR_USES_app online shell coach par simulation state polish pc terminal browser recording host base)
set(SEMATOR_USES_shell coach signalman simulation interlocking display state console polish pc base)
set(SEMATOR_USES_coach par simulation interlocking display state console base)
set(SEMATOR_USES_par signalman simulation interlocking state base)
set(SEMATOR_USES_signalman interlocking state pc base)
set(SEMATOR_USES_simulation interlocking display state console base)
set(SEMATOR_USES_interlocking display state console base)
set(SEMATOR_USES_display state console base)
set(SEMATOR_USES_state base)
set(SEMATOR_USES_console polish pc base)
set(SEMATOR_USES_polish pc base)
set(SEMATOR_USES_pc base)
set(SEMATOR_USES_terminal host pc base)
set(SEMATOR_USES_browser host pc base)
set(SEMATOR_USES_recording host pc base)
set(SEMATOR_USES_online base)
set(SEMATOR_USES_host pc base)
set(SEMATOR_USES_base "")

# What one platform builds and the other leaves out, layers and single sources (relative to
# src/), named one by one: the terminal (ncurses, POSIX terminals) only in the native build, the
# browser only in the WebAssembly one.
set(SEMATOR_NATIVE_ONLY terminal app/terminal_main.cpp app/board_play.cpp)
set(SEMATOR_WEB_ONLY browser app/web_main.cpp)
# The board's server stands on libraries of its own (CMakeLists.txt finds them) and is a program of
# its own: its main is no part of its layer's library.
set(SEMATOR_BOARD_ONLY board)
set(SEMATOR_PROGRAM_MAINS board/main.cpp)
# The board's client: through cpp-httplib where the native build finds it, else a stand-in that
# says it is not there (the page, a build without it).
set(SEMATOR_HTTP_CLIENT online/board_client.cpp)
set(SEMATOR_NO_HTTP_CLIENT online/board_client_absent.cpp)
# The page's replay of an entry of its board: only in the page's watching program (semator-watch),
# so that the game's own download carries no replay; the game's program has the stand-in. Neither
# is part of its layer's library.
set(SEMATOR_PAGE_WATCH app/page_watch.cpp)
set(SEMATOR_NO_PAGE_WATCH app/page_watch_absent.cpp)
