/*
 * Hands over to the service's start-up and returns its exit status.
 */
#include "Apps/ScriptHost/ScriptHostMain.h"

int main() { return scriptHostMain(); }
