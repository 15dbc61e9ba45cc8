#pragma once

#include <ostream>
#include <string>
#include <vector>

// The signing tool: [--deep] [--force] [--strict] [--preserve-metadata=…] --sign IDENTITY PATH,
// where IDENTITY is a PEM file holding the signing certificate, its chain and its key. Signs the
// bundle at PATH in our own scheme; only --force changes anything (it lets a signed bundle be
// signed again). Any refusal is one line on `error` and status 1.
int runCodeSignTool(const std::vector<std::string>& arguments, std::ostream& error);
