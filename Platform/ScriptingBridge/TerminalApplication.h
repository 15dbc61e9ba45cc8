#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/ObjC/Object.h"

namespace ns {

// One tab of a terminal window: the text it shows and whether it runs something besides its shell.
class TerminalTab {
 public:
  virtual ~TerminalTab() = default;
  virtual std::string history() const = 0;
  virtual bool busy() const = 0;
  virtual void close() = 0;
  virtual bool isSameTab(const TerminalTab& other) const = 0;
};

class TerminalWindow {
 public:
  virtual ~TerminalWindow() = default;
  virtual std::vector<std::shared_ptr<TerminalTab>> tabs() const = 0;
  virtual void close() = 0;
};

// The scripting interface of a terminal application: what running a script in a terminal window
// needs of it. The commands' own failures are not reported, as with scripted applications.
class TerminalApplication : public objc::Object {
 public:
  OBJC_OBJECT
  virtual bool isRunning() const = 0;
  // Brings the application forward, starting it (with one window) when it is not running.
  virtual void activate() = 0;
  virtual std::vector<std::shared_ptr<TerminalWindow>> windows() const = 0;
  // Types the script into the window's current tab, or into a new window when none is given, and
  // answers that tab; none when it could not be typed.
  virtual std::shared_ptr<TerminalTab> doScript(const std::string& script,
                                                const std::shared_ptr<TerminalWindow>& window) = 0;
  virtual void quit() = 0;
};

}  // namespace ns
