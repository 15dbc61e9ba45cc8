/*
 * Tries accesses that a data container without permissions must turn down: its store, its
 * relatives, then four property reads and three writes. A granted access stops the program through
 * ns::fatal, while a refusal is logged and the test goes on. The caller gets an error back only
 * when the container is nil or has gone.
 */
#include "CorvixNativeUI/Data/VXDataPropertyAccessorErrors.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataGenerated.h"
#include "CorvixNativeUI/Tests/RuntimeTests/VXRuntimeTests.h"
#include "Platform/Base/Fatal.h"

ns::Result<void> VXRuntimeTests::testDenyEverything(const objc::Ref<VXDataContainer>& dataContainer) {
  if (!dataContainer) return ns::failure(VXDataPropertyAccessorErrors::dataContainerNilError());
  if (dataContainer->dataStore()) ns::fatal("Should not get access to dataStore!");
  log("Access to dataStore was rejected as expected");

  auto parent = dataContainer->parent();
  if (parent) ns::fatal("Should not get access to parent!");
  log("Access to parent was rejected as expected: " + parent.error()->localizedDescription());

  auto children = dataContainer->children();
  if (children) ns::fatal("Should not get access to children!");
  log("Access to children was rejected as expected: " + children.error()->localizedDescription());

  // A container that has gone refuses nothing: it was never tested, so that ends the test.
  const auto refused = [&](const ns::ErrorRef& error, const char* label) -> bool {
    // False does not mean that access was granted: read and write pass this error on as their own
    // failure, and no rejection line is logged for it.
    if (error == VXDataPropertyAccessorErrors::dataContainerNilError()) return false;
    log(std::string(label) + error->localizedDescription());
    return true;
  };
  const auto accessor = dataContainer->corvaneDocumentPropertyAccessor();
  const auto read = [&](const auto& result) -> ns::Result<void> {
    if (result) ns::fatal("Should not have read access!");
    if (!refused(result.error(), "Read access was rejected as expected: ")) return ns::failure(result.error());
    return {};
  };
  const auto write = [&](const ns::Result<void>& result) -> ns::Result<void> {
    if (result) ns::fatal("Should not have write access!");
    if (!refused(result.error(), "Write access was rejected as expected: ")) return ns::failure(result.error());
    return {};
  };
  // The first failure ends the sequence, so later accessors are not called. A container that
  // refuses all seven leaves four read lines followed by three write lines in the log.
  if (auto r = read(accessor->name()); !r) return r;
  if (auto r = read(accessor->created()); !r) return r;
  if (auto r = read(accessor->favorite()); !r) return r;
  if (auto r = read(accessor->positionNr()); !r) return r;
  if (auto r = write(accessor->setName("Abc")); !r) return r;
  if (auto r = write(accessor->setFavorite(true)); !r) return r;
  return write(accessor->setPositionNr(123));
}
