/*
 * Checks and stores what the reconnect prompt asks about. A call from the runtime arrives with an
 * untyped number and list, which the registered initialiser turns into a reason and typed sessions
 * before it calls initWithReason, the method make uses too. Whatever fails a check raises
 * NSInvalidArgumentException through refuse.
 */
#include "CorvixNativeUI/UI/Specialized/ReconnectSessions/VXReconnectSessionsConfiguration.h"

#include <algorithm>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using C = VXReconnectSessionsConfiguration;
constexpr const char* initializer = "-[VXReconnectSessionsConfiguration initWithReason:sessions:headerImage:]: ";

[[noreturn]] void refuse(const std::string& why) { throw ns::Exception("NSInvalidArgumentException", initializer + why); }

}  // namespace

VX_CLASS(VXReconnectSessionsConfiguration,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithReason:sessions:headerImage:",
              [](C& self, std::int64_t rawReason, const objc::Value& sessions, const objc::Ref<ns::Image>& image) {
                // The number is checked before it becomes an enum value: 1 gives applicationQuit,
                // while 2 gives nothing and raises "the reason 2 is neither 0 nor 1".
                const auto reason = makeVXReconnectSessionsReason(rawReason);
                if (!reason) refuse("the reason " + std::to_string(rawReason) + " is neither 0 nor 1");
                const objc::Array* list = sessions.array();
                if (!list) refuse("the sessions are no array");
                C::Sessions checked;
                for (const auto& item : *list) {
                  // An item without an object and an object of another class both end as a null
                  // session, so one bad item refuses the whole list.
                  const objc::Id* object = item.object();
                  auto session = object ? std::dynamic_pointer_cast<VXReconnectSession>(*object) : nullptr;
                  if (!session) refuse("a session is no VXReconnectSession");
                  checked.push_back(std::move(session));
                }
                self.initWithReason(*reason, std::move(checked), image);
              }},
             {"reason", [](const C& self) { return rawValue(self.reason()); }},
             {"sessions", &C::sessions},
             {"headerImage", &C::headerImage},
         });

objc::Ref<C> C::make(VXReconnectSessionsReason reason, Sessions sessions, objc::Ref<ns::Image> headerImage) {
  auto configuration = std::make_shared<C>();
  configuration->initWithReason(reason, std::move(sessions), std::move(headerImage));
  return configuration;
}

void C::initWithReason(VXReconnectSessionsReason reason, Sessions sessions, objc::Ref<ns::Image> headerImage) {
  // Both checks come before the first assignment, so a refused call leaves the fields as they
  // were.
  if (!headerImage) refuse("no header image");
  if (std::ranges::any_of(sessions, [](const auto& session) { return !session; })) refuse("a session is missing");
  reason_ = reason;
  sessions_ = std::move(sessions);
  headerImage_ = std::move(headerImage);
}
