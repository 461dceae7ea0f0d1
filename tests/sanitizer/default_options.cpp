// Defaults the sanitizer runtimes read at start-up, compiled into every target of a
// SANITIZE=ON build. ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS still override them.
//
// A right press ends a program with status 1, which is also the sanitizers' own default
// exit code: a report would pass for a normal end. These codes are the ones no program and
// no test uses, so a test that checks a program's exit status sees a report as a failure.

extern "C" {

// 86: an address or leak report.
const char *__asan_default_options() {
    return "exitcode=86:halt_on_error=1:abort_on_error=0:detect_leaks=1"
           ":detect_stack_use_after_return=1:check_initialization_order=1"
           ":strict_init_order=1";
}

// 87: an undefined-behaviour report; print where it happened.
const char *__ubsan_default_options() { return "exitcode=87:halt_on_error=1:print_stacktrace=1"; }

// Mesa and libglvnd unload their drivers at exit, before the leak check runs, and a leak
// inside a library no longer loaded has no name to report or suppress it by. Keeping every
// library loaded until the process ends lets each report name the library it comes from.
int dlclose(void *) { return 0; }

// Leaks that Mesa, X and freeglut keep until the process ends; each entry says why. The
// list of suppressions used is not printed: the programs print nothing, and tests check it.
const char *__lsan_default_options() {
    return "print_suppressions=0:suppressions=" LSAN_SUPPRESSIONS_FILE;
}
}
