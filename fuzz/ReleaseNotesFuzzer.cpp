// Release notes: any bytes parse; what they parse to renders with every preset without a text of the
// notes reaching the HTML unescaped; and writing the notes then reading them back keeps them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesHTMLConfiguration.h"
#include "CorvixReleaseNotesKit/Formats/VXReleaseNotesInternalFormat.h"
#include "fuzz/FuzzCheck.h"

namespace {

using Configuration = VXReleaseNotes::Format::HTML::Configuration;

void replaceAll(std::string& text, std::string_view what) {
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
}

// With no styles configured, removing the renderer's own markup leaves only escaped texts, in which
// none of these characters can stand.
void checkEscaped(const VXReleaseNotes& notes) {
  Configuration plain;
  std::string html = VXReleaseNotes::Format::HTML().stringRepresentation(notes, plain);
  for (const char* markup : {"<h3>", "</h3>", "<p>", "</p>", "<br />", "<h4 class=\"bugfix\">", "<h4 class=\"feature\">",
                             "<h4 class=\"\">", "</h4>", "<ul>", "</ul>", "<li>", "</li>", "<a href=\"", "\">", "</a>"})
    replaceAll(html, markup);
  FUZZ_CHECK(html.find_first_of("<>\"'") == std::string::npos);
}

bool writable(const std::string& value) { return !value.ends_with('\r'); }

// The notes as the writer keeps them: sections without changes are not written.
std::string kept(const VXReleaseNotes& notes, bool& comparable) {
  std::string out;
  comparable = true;
  for (const auto& v : notes.versions()) {
    comparable = comparable && writable(v->versionString) && writable(v->releaseDateString) && writable(v->downloadURL);
    out += v->versionString + '\x01' + v->releaseDateString + '\x01' + v->downloadURL + '\x02';
    for (const auto& s : v->changesSections) {
      if (s->changes.empty()) continue;
      comparable = comparable && writable(s->sectionName);
      out += s->sectionName + '\x03';
      for (const auto& c : s->changes) {
        comparable = comparable && writable(c);
        out += c + '\x04';
      }
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const VXReleaseNotes::Format::Internal format;
  const auto notes = format.releaseNotes(std::string_view(reinterpret_cast<const char*>(data), size));
  FUZZ_CHECK(notes != nullptr);

  const VXReleaseNotes::Format::HTML html;
  for (const auto& configuration : {Configuration(), Configuration::freshdeskConfiguration(),
                                    Configuration::sparkleAppCastConfiguration(), Configuration::corvixAppConfiguration()})
    html.stringRepresentation(*notes, configuration);
  checkEscaped(*notes);

  bool comparable = false;
  const std::string before = kept(*notes, comparable);
  if (comparable) {
    bool ignored = false;
    FUZZ_CHECK(kept(*format.releaseNotes(format.stringRepresentation(*notes)), ignored) == before);
  }
  return 0;
}
