// Compiled against the classes generated from ShapesTypes.txt and ShapesKeys.txt: the shapes hold.
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataGenerated.h"

namespace {

namespace K = VXDataKeys::CorvaneDocument;
namespace A = VXDataPropertyAccessors::CorvaneDocument;

template <class T>
concept HasEndpointName = requires(const T& t) { t.endpointName(); };
template <class T>
concept HasEndpointNameKey = requires { T::endpointName; };
template <class T>
concept HasNameKey = requires { T::name; };
template <class T>
concept HasSortDefaultCriteria = requires(const T& t) { t.sortDefaultCriteria(); };
template <class T>
using Read = decltype(std::declval<const T&>().fontSize());

// Nested in Management, derived from Connection, in both trees.
static_assert(std::is_base_of_v<A::Connection, A::Connection::Management::VMware>);
static_assert(!std::is_base_of_v<A::Connection::Management, A::Connection::Management::VMware>);
static_assert(!std::is_base_of_v<K::Connection::Management, K::Connection::Management::VMware>);
static_assert(HasEndpointName<A::Connection::Management> && !HasEndpointName<A::Connection::Management::VMware>);
static_assert(!HasEndpointNameKey<K::Connection::Management::VMware>);
static_assert(std::is_base_of_v<A::Connection, A::Connection::Management::Quiet>);

// Key roots whose accessors derive from Base's.
static_assert(std::is_base_of_v<A::Base, A::Link> && std::is_base_of_v<A::Base, A::Connection>);
static_assert(!HasNameKey<K::Link> && !HasNameKey<K::Connection> && HasNameKey<K::Settings>);

// A key constant without accessor; one key string of another kind in other types.
static_assert(K::Settings::sortDefaultCriteria == "SortDefaultCriteria" && !HasSortDefaultCriteria<A::Settings>);
static_assert(std::is_same_v<Read<A::Settings>, ns::Result<double>>);
static_assert(std::is_same_v<Read<A::Connection::Terminal>, ns::Result<std::int32_t>>);
static_assert(std::is_same_v<decltype(std::declval<const A::Connection::VNC&>().compression()), ns::Result<std::int32_t>>);
static_assert(std::is_same_v<decltype(std::declval<const A::Connection::Terminal&>().compression()), ns::Result<bool>>);

// Setters keep the key letter for letter; a marked exception keeps its own property name.
static_assert(requires(const A::Connection::Terminal& t) {
  t.sshXDisplayLocation();
  t.setSSHXDisplayLocation(std::string());
  t.setVT100LineDrawingUTF8(true);
  t.setScrollbackLines(std::int64_t{1});
});
static_assert(requires(const A::Settings& s) { s.setiTermTriggers(std::vector<std::string>()); });
static_assert(K::Connection::Terminal::sshXDisplayLocation == "SSHXDisplayLocation");

// Reflection values: keys in their own class, getters that take the context and are inherited, no setter.
template <class T>
concept HasReflectionSetter = requires(const T& t) { t.setEffectiveKeyMode(std::int32_t{}); };
static_assert(A::Base::UnsafeReflectionDataKeys::effectiveKeyMode == "EffectiveKeyMode");
static_assert(std::is_same_v<decltype(std::declval<const A::Connection::Management::VMware&>().effectiveKeyMode(
                                 objc::Ref<VXCorvaneDocumentUnsafeReflectionDataContext>())),
                             ns::Result<std::int32_t>>);
static_assert(!HasReflectionSetter<A::Base> && !HasNameKey<A::Base::UnsafeReflectionDataKeys>);

}  // namespace
