#pragma once

#include <sys/types.h>

#include <optional>
#include <string_view>

// The parent and process group of one line of /proc/<pid>/stat. The command name before them is
// in parentheses and may itself hold spaces and parentheses, so the fields are read after the last
// ")". Nothing when the line is not of that form.
struct ProcessStat {
  pid_t parent;
  pid_t group;
};
std::optional<ProcessStat> parseProcessStat(std::string_view line);
