#pragma once

#include <signal.h>

#include <cstdint>
#include <span>

// What a fatal signal hands the managed program's crash callback: the backtrace (symbol lines,
// zero-terminated) and the signal's information record.
using FatalSignalCallback = void (*)(const char* backtrace, siginfo_t* information);

// The signals handled, in this order. A closed terminal (SIGHUP) is no crash.
std::span<const int> fatalSignals();

// Installs the crash handler for the fatal signals, with the callback it calls once (nullptr: none;
// a later call replaces it). A signal another handler already serves keeps that handler: the
// managed runtime turns null references and divisions by zero into managed exceptions through its
// own. After the callback the signal's default action ends the process, as without a handler.
// The calling thread gets an alternate signal stack, so a stack overflow still reaches the handler.
void installFatalSignalHandlers(FatalSignalCallback callback);
