// Prints the reports of every kept event script, a "script NAME" line before each script's.

#include <cstdio>

#include "tests/support/event_script.h"

int main() {
    using namespace kurvolant::test;
    for (const Script& script : KeptScripts()) {
        std::printf("script %s\n", script.name.c_str());
        for (const EventReport& r : RunScript(script)) std::printf("%s\n", ReportLine(r).c_str());
    }
    return 0;
}
