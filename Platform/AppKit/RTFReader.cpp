// A reader for RTF source: plain text, character formatting, the font and colour tables, Unicode
// and code-page escapes. Paragraph formatting, tables, pictures and other destinations are skipped.
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <tuple>

#include "Platform/AppKit/RTFReader.h"

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/Font.h"


namespace ns {

namespace {

// What the characters of a group feed: the document's text, font names, colour entries, or
// nothing. A nested group starts with the value of the group around it, so it stays inside a table
// or a skipped destination unless its own control words change that.
enum class Destination { text, fontTable, colorTable, skipped };

// Groups nest no deeper than this; braces past it still pair up, but share the deepest group's state.
constexpr std::size_t maximumGroupDepth = 512;
// Longer font names are cut: real ones are short, and every group and run refers to one.
constexpr std::size_t maximumFontNameLength = 255;

// Character attributes as groups and runs share them: the font name is one of the reader's
// interned names (nullptr for the default font), so copying a group's state copies no text.
struct Style {
  const std::string* fontName = nullptr;
  double fontSize = 12;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  std::optional<TextColor> foregroundColor;
  // Compares fontName as a pointer. That is enough because endFontEntry() interns the names, so
  // equal names share one address; a pointer from elsewhere could make equal styles differ and
  // keep append() from merging their runs.
  friend bool operator==(const Style&, const Style&) = default;

  TextAttributes attributes() const {
    return {fontName ? *fontName : "", fontSize, bold, italic, underline, strikethrough, foregroundColor};
  }
};

// A run of equal attributes; location and length count UTF-16 units.
struct AttributeRun {
  std::size_t location = 0;
  std::size_t length = 0;
  Style attributes;
};

// What '{' copies and '}' drops. Anything that must outlast its group, such as the code page and
// the two tables, is a member of Reader instead.
struct GroupState {
  Style attributes;
  Destination destination = Destination::text;
  int unicodeSkip = 1;  // fallback characters after \u
};

// Destinations whose content is not text of the document.
constexpr std::string_view skippedDestinations[] = {
    "author",   "buptim",     "colorschememapping", "comment", "creatim", "datastore", "doccomm",
    "footer",   "footerf",    "footerl",            "footerr", "footnote", "header",   "headerf",
    "headerl",  "headerr",    "info",               "keywords", "latentstyles", "listoverridetable",
    "listtable", "object",    "operator",           "pict",    "printim", "revtim",   "rsidtbl",
    "stylesheet", "subject",  "themedata",          "title",   "xmlnstbl", "fldinst", "generator",
};

// Makes a single pass, so an instance serves one read(). The loop there pairs the braces and hands
// the rest to controlWord() or character(); apply() changes the top of stack_, and append() adds
// text under the attributes it finds there. Bytes of the code page wait in pendingBytes_ and have
// to be flushed before other text is added, attributes change or the group ends, or they would
// land in the wrong place or style. stack_ holds at least one group from the first '{' until the
// outermost '}' ends the reading.
class Reader {
 public:
  explicit Reader(std::string_view source) : source_(source) {}

  objc::Ref<AttributedString> read() {
    // The check also makes the first character read a '{', so stack_ is filled before anything
    // calls state().
    if (!source_.starts_with("{\\rtf")) return nullptr;
    while (position_ < source_.size() && !finished_) {
      const char c = source_[position_++];
      switch (c) {
        case '{':
          flushBytes();
          skipping_ = 0;
          // With 513 groups open, stack_ holds 512 and groupsPastLimit_ is 1. The next '}' lowers
          // that count and pops nothing, so the outer groups still end at their own braces.
          if (stack_.size() < maximumGroupDepth)
            stack_.push_back(stack_.empty() ? GroupState{} : stack_.back());
          else
            ++groupsPastLimit_;
          break;
        case '}':
          // Has to come before closeGroup(): the bytes carry the closing group's attributes, and
          // after the outermost group there is no state left to append under.
          flushBytes();
          skipping_ = 0;
          if (groupsPastLimit_ > 0)
            --groupsPastLimit_;
          else
            closeGroup();
          break;
        case '\\':
          controlWord();
          break;
        // Raw line breaks only lay out the source. They neither flush pending bytes nor use up
        // fallback characters.
        case '\r':
        case '\n':
          break;
        default:
          character(c);
      }
    }
    // Needed for input that ends inside a group. Once the outermost group has closed nothing is
    // pending, so the empty stack_ is not touched.
    flushBytes();
    std::string text;
    output_.toUTF8String(text);
    std::vector<AttributedString::Run> runs;
    for (const auto& run : runs_) runs.push_back({{run.location, run.length}, dictionary(run.attributes.attributes())});
    return AttributedString::make(std::move(text), std::move(runs));
  }

  // The run's attributes under the platform's keys. Runs of one font or colour share one object.
  objc::Dictionary dictionary(const TextAttributes& attributes) {
    const auto key = std::tuple(attributes.fontName, attributes.fontSize, attributes.bold, attributes.italic);
    // The key is what the source asked for, so when the family is not found its system font is
    // stored here and the search is not repeated for that key.
    auto& font = fontObjects_[key];
    if (!font) font = Font::family(attributes.fontName, attributes.bold, attributes.italic, attributes.fontSize);
    if (!font)
      font = attributes.bold ? Font::boldSystemFont(attributes.fontSize) : Font::systemFont(attributes.fontSize);
    objc::Dictionary entries{{"NSFont", objc::Value(font)}};
    if (attributes.underline) entries.emplace("NSUnderline", 1);
    if (attributes.strikethrough) entries.emplace("NSStrikethrough", 1);
    if (const auto& c = attributes.foregroundColor) {
      auto& color = colorObjects_[{c->red, c->green, c->blue}];
      // Scales 0 to 255 onto 0 to 1; 128 becomes about 0.502.
      if (!color) color = Color::makeSRGB(c->red / 255.0, c->green / 255.0, c->blue / 255.0, 1);
      entries.emplace("NSColor", objc::Value(color));
    }
    return entries;
  }

 private:
  GroupState& state() { return stack_.back(); }

  void closeGroup() {
    // Ends an entry that has no ';' before the brace. After "Helvetica;}" the name is already
    // empty, and the check keeps the brace from replacing that font with an empty entry.
    if (state().destination == Destination::fontTable && !fontName_.empty()) endFontEntry();
    stack_.pop_back();
    if (stack_.empty()) finished_ = true;
  }

  void controlWord() {
    if (position_ >= source_.size()) return;
    const char first = source_[position_];
    if (!std::isalpha(static_cast<unsigned char>(first))) {
      ++position_;
      controlSymbol(first);
      return;
    }
    const std::size_t start = position_;
    while (position_ < source_.size() && std::isalpha(static_cast<unsigned char>(source_[position_]))) ++position_;
    const std::string_view word = source_.substr(start, position_ - start);
    std::optional<long> parameter;
    // The number takes at most ten characters with its sign, which a 64-bit long holds. A '-'
    // without digits is given back: "\b-x" is the word b followed by the text "-x".
    const std::size_t numberStart = position_;
    if (position_ < source_.size() && source_[position_] == '-') ++position_;
    while (position_ < source_.size() && std::isdigit(static_cast<unsigned char>(source_[position_])) &&
           position_ - numberStart < 10)
      ++position_;
    if (position_ > numberStart && source_.substr(numberStart, position_ - numberStart) != "-")
      parameter = std::stol(std::string(source_.substr(numberStart, position_ - numberStart)));
    else
      position_ = numberStart;
    // One space ends the control word and is swallowed; a second one is text.
    if (position_ < source_.size() && source_[position_] == ' ') ++position_;

    if (word != "u" && consumeSkipped()) return;
    if (word != "u") flushBytes();
    if (word == "bin") {
      // Binary data of the given length follows, whatever it holds; it is never text.
      const auto length = static_cast<std::size_t>(std::max<long>(parameter.value_or(0), 0));
      // A length past the end of the source stops at the end, so position_ never exceeds the size
      // that later substr() calls rely on.
      position_ += std::min(length, source_.size() - position_);
      return;
    }
    apply(word, parameter);
  }

  void controlSymbol(char symbol) {
    switch (symbol) {
      case '\'': {
        if (position_ + 2 > source_.size()) return;
        const std::string hex(source_.substr(position_, 2));
        position_ += 2;
        if (!std::isxdigit(static_cast<unsigned char>(hex[0])) || !std::isxdigit(static_cast<unsigned char>(hex[1])))
          return;
        // The whole escape, \' and its two digits, counts as one fallback character.
        if (consumeSkipped()) return;
        // Bytes are gathered and not decoded singly because a character may take several: \'82\'a0
        // under \ansicpg932 is one character.
        if (state().destination == Destination::text)
          pendingBytes_ += static_cast<char>(std::stoi(hex, nullptr, 16));
        else if (state().destination == Destination::fontTable && fontName_.size() < maximumFontNameLength)
          fontName_ += static_cast<char>(std::stoi(hex, nullptr, 16));
        return;
      }
      // A \fonttbl or \colortbl after it still makes the group a table, since apply() tests those
      // words whatever the destination is.
      case '*':
        // An ignorable destination this reader does not know.
        state().destination = Destination::skipped;
        return;
      // A backslash before a line break ends a paragraph, as \par does.
      case '\r':
      case '\n':
        if (consumeSkipped()) return;
        flushBytes();
        append(u"\n");
        return;
      default:
        break;
    }
    if (consumeSkipped()) return;
    flushBytes();
    // skipping_ is 0 at this point, so character() does not drop the escaped symbol; going through
    // it also lets the symbol become part of a font name.
    switch (symbol) {
      case '\\':
      case '{':
      case '}':
        character(symbol);
        break;
      case '~':
        append(u"\u00a0");
        break;
      case '_':
        append(u"\u2011");
        break;
      default:
        break;  // "\-" optional hyphen and unknown symbols type nothing
    }
  }

  void apply(std::string_view word, std::optional<long> parameter) {
    GroupState& s = state();
    // A switch without a number is on: \b and \b1 set bold, \b0 clears it.
    const bool on = !parameter || *parameter != 0;
    // The order matters. Destination words come first, then the tables take every other word, so
    // \f0 inside the font table numbers an entry and does not select a font.
    if (std::find(std::begin(skippedDestinations), std::end(skippedDestinations), word) != std::end(skippedDestinations)) {
      s.destination = Destination::skipped;
    } else if (word == "fonttbl") {
      s.destination = Destination::fontTable;
    } else if (word == "colortbl") {
      s.destination = Destination::colorTable;
      colorEntry_ = {};
    } else if (s.destination == Destination::colorTable) {
      const auto component = static_cast<std::uint8_t>(std::clamp<long>(parameter.value_or(0), 0, 255));
      std::uint8_t* slot = word == "red"     ? &colorEntry_.value.red
                           : word == "green" ? &colorEntry_.value.green
                           : word == "blue"  ? &colorEntry_.value.blue
                                             : nullptr;
      if (slot) {
        *slot = component;
        colorEntry_.set = true;
      }
    } else if (s.destination == Destination::fontTable) {
      if (word == "f") fontNumber_ = parameter.value_or(0);
    } else if (word == "par" || word == "sect" || word == "page") {
      append(u"\n");
    } else if (word == "line") {
      append(u"\u2028");
    } else if (word == "tab") {
      append(u"\t");
    } else if (word == "emdash") {
      append(u"\u2014");
    } else if (word == "endash") {
      append(u"\u2013");
    } else if (word == "emspace") {
      append(u"\u2003");
    } else if (word == "enspace") {
      append(u"\u2002");
    } else if (word == "bullet") {
      append(u"\u2022");
    } else if (word == "lquote") {
      append(u"\u2018");
    } else if (word == "rquote") {
      append(u"\u2019");
    } else if (word == "ldblquote") {
      append(u"\u201c");
    } else if (word == "rdblquote") {
      append(u"\u201d");
    } else if (word == "u" && parameter) {
      if (consumeSkipped()) return;
      flushBytes();
      // Units above 32767 are written as negative numbers: -10179 + 65536 is 55357, or 0xD83D.
      const auto unit = static_cast<char16_t>(*parameter < 0 ? *parameter + 65536 : *parameter);
      append(std::u16string(1, unit));
      skipping_ = s.unicodeSkip;
    } else if (word == "uc") {
      s.unicodeSkip = static_cast<int>(std::clamp<long>(parameter.value_or(1), 0, 16));
    } else if (word == "ansicpg" && parameter) {
      codePage_ = "cp" + std::to_string(*parameter);
    } else if (word == "mac") {
      codePage_ = "macintosh";
    } else if (word == "b") {
      s.attributes.bold = on;
    } else if (word == "i") {
      s.attributes.italic = on;
    } else if (word == "ul") {
      s.attributes.underline = on;
    } else if (word == "ulnone") {
      s.attributes.underline = false;
    } else if (word == "strike") {
      s.attributes.strikethrough = on;
    } else if (word == "fs" && parameter && *parameter > 0) {
      // The parameter counts half points, so \fs30 is 15 points. Zero and negative sizes leave the
      // size as it was.
      s.attributes.fontSize = static_cast<double>(*parameter) / 2;
    } else if (word == "f" && parameter) {
      const auto it = fonts_.find(*parameter);
      s.attributes.fontName = it == fonts_.end() ? nullptr : it->second;
    } else if (word == "cf" && parameter) {
      const auto index = static_cast<std::size_t>(std::max<long>(*parameter, 0));
      // An index past the table, or an entry without components, gives the default colour.
      s.attributes.foregroundColor = index < colors_.size() ? colors_[index] : std::nullopt;
    } else if (word == "plain") {
      s.attributes = Style{};
    }
  }

  void character(char c) {
    if (consumeSkipped()) return;
    switch (state().destination) {
      case Destination::text:
        // Source bytes above ASCII are characters of the document's code page.
        if (static_cast<unsigned char>(c) >= 0x80) {
          pendingBytes_ += c;
          return;
        }
        // Puts earlier high bytes into the text ahead of this character.
        flushBytes();
        append(std::u16string(1, static_cast<char16_t>(c)));
        return;
      case Destination::fontTable:
        if (c == ';')
          endFontEntry();
        else if (fontName_.size() < maximumFontNameLength)
          fontName_ += c;
        return;
      case Destination::colorTable:
        if (c == ';') {
          // An entry without components still takes an index. "\colortbl;\red255;" stores no
          // colour at 0 and red at 1, which is what \cf1 selects.
          colors_.push_back(colorEntry_.set ? std::optional(colorEntry_.value) : std::nullopt);
          colorEntry_ = {};
        }
        return;
      case Destination::skipped:
        return;
    }
  }

  void endFontEntry() {
    const auto begin = fontName_.find_first_not_of(' ');
    const auto name = begin == std::string::npos ? std::string() : decode(fontName_.substr(begin));
    // Nodes of a std::set do not move, so the pointer stays valid while more names are inserted.
    // An empty name maps to the default font.
    fonts_[fontNumber_] = name.empty() ? nullptr : &*fontNames_.insert(name).first;
    fontName_.clear();
  }

  // Fallback characters after a Unicode escape are dropped.
  bool consumeSkipped() {
    if (skipping_ == 0) return false;
    --skipping_;
    return true;
  }

  std::string decode(const std::string& bytes) const {
    std::string out;
    decodeBytes(bytes).toUTF8String(out);
    return out;
  }

  icu::UnicodeString decodeBytes(const std::string& bytes) const {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(codePage_.c_str(), &status), &ucnv_close);
    if (U_FAILURE(status)) {
      // ICU calls do nothing when handed a failed status, so it has to be cleared before the
      // second attempt.
      status = U_ZERO_ERROR;
      converter.reset(ucnv_open("windows-1252", &status));
    }
    if (U_FAILURE(status)) return icu::UnicodeString::fromUTF8(bytes);
    return icu::UnicodeString(bytes.data(), static_cast<std::int32_t>(bytes.size()), converter.get(), status);
  }

  void flushBytes() {
    if (pendingBytes_.empty()) return;
    const icu::UnicodeString decoded = decodeBytes(pendingBytes_);
    pendingBytes_.clear();
    append(std::u16string(decoded.getBuffer(), static_cast<std::size_t>(decoded.length())));
  }

  void append(const std::u16string& units) {
    // Text of tables and skipped groups is dropped here, so callers need not check the
    // destination.
    if (state().destination != Destination::text || units.empty()) return;
    const auto location = static_cast<std::size_t>(output_.length());
    output_.append(units.data(), static_cast<std::int32_t>(units.size()));
    // Extending the last run keeps the runs adjacent, without gaps, and covering all of output_.
    if (!runs_.empty() && runs_.back().attributes == state().attributes)
      runs_.back().length += units.size();
    else
      runs_.push_back({location, units.size(), state().attributes});
  }

  // Only a view: the bytes have to outlive the reader.
  std::string_view source_;
  std::size_t position_ = 0;
  bool finished_ = false;
  std::vector<GroupState> stack_;
  icu::UnicodeString output_;
  std::vector<AttributeRun> runs_;
  std::string pendingBytes_;
  std::string codePage_ = "windows-1252";
  int skipping_ = 0;
  std::size_t groupsPastLimit_ = 0;
  std::set<std::string> fontNames_;
  std::map<long, const std::string*> fonts_;
  long fontNumber_ = 0;
  std::string fontName_;
  std::map<std::tuple<std::string, double, bool, bool>, objc::Ref<Font>> fontObjects_;
  std::map<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>, objc::Ref<Color>> colorObjects_;
  std::vector<std::optional<TextColor>> colors_;
  struct {
    TextColor value;
    // Tells an explicit black, \red0\green0\blue0, from an entry with no components.
    bool set = false;
  } colorEntry_;
};

}  // namespace

objc::Ref<AttributedString> readRTF(const Data& rtf) {
  return Reader(std::string_view(reinterpret_cast<const char*>(rtf.data()), rtf.size())).read();
}

}  // namespace ns
