// The data reader's parser against the JSON library's own (with comments
// allowed): every input either reads to the same value, with the same number
// types, or is refused by both, and a refusal is a DataError naming the file
// and line. The cases are the corners where a hand-written reader goes wrong
// (escapes, surrogates, UTF-8, number types and ranges, comments, trailing
// text); every shipped data file is read both ways too.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/data_reader.h"
#include "platform/engine/scene.h"

namespace eng {
namespace {

// The value as text with its number types spelt out, so 1 and 1.0 differ.
std::string Typed(const Json& j) {
  switch (j.type()) {
    case Json::value_t::number_integer: return "i" + j.dump();
    case Json::value_t::number_unsigned: return "u" + j.dump();
    case Json::value_t::number_float: return "f" + j.dump();
    case Json::value_t::array: {
      std::string s = "[";
      for (const Json& e : j) s += Typed(e) + ",";
      return s + "]";
    }
    case Json::value_t::object: {
      std::string s = "{";
      for (auto it = j.begin(); it != j.end(); ++it) s += Json(it.key()).dump() + ":" + Typed(*it) + ",";
      return s + "}";
    }
    default: return j.dump();
  }
}

// The same for the reader's values; members come in key order, as the
// library's objects keep them.
std::string Typed(const DataValue& j) {
  switch (j.kind()) {
    case DataValue::Kind::Int: return "i" + j.dump();
    case DataValue::Kind::Uint: return "u" + j.dump();
    case DataValue::Kind::Float: return "f" + j.dump();
    case DataValue::Kind::Array: {
      std::string s = "[";
      for (const DataValue& e : j) s += Typed(e) + ",";
      return s + "]";
    }
    case DataValue::Kind::Object: {
      std::string s = "{";
      for (const DataMember* it = j.members_begin(); it != j.members_end(); ++it) {
        s += Json(std::string(it->key)).dump() + ":" + Typed(it->value) + ",";
        // Every member is found by its key (the lookup is a binary search).
        EXPECT_EQ(j.find(it->key), &it->value) << it->key;
      }
      return s + "}";
    }
    default: return j.dump();
  }
}

void ExpectSameAsLibrary(const std::string& text, const std::string& label) {
  bool libraryOk = true;
  Json expected;
  try {
    expected = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
  } catch (const Json::exception&) {
    libraryOk = false;
  }
  try {
    const DataDocument got = ParseData("case.json", text);
    EXPECT_TRUE(libraryOk) << label << ": read, but the library refuses it";
    if (libraryOk) {
      EXPECT_EQ(Typed(got.root()), Typed(expected)) << label;
      EXPECT_EQ(Typed(ParseDataAsJson("case.json", text)), Typed(expected)) << label;
    }
  } catch (const DataError& e) {
    EXPECT_FALSE(libraryOk) << label << ": refused (" << e.what() << "), but the library reads it";
    EXPECT_EQ(std::string(e.what()).rfind("case.json: line ", 0), 0u) << e.what();
  }
}

TEST(DataReader, ReadsWhatTheLibraryReadsAndRefusesWhatItRefuses) {
  const std::vector<std::string> cases = {
      // values and nesting
      "{}", "[]", " [ 1 , [ ] , { } ] ", R"({"a": {"b": [true, false, null]}})", "true", "null", "\"s\"",
      R"({"k": 1, "k": 2})",  // the last of repeated keys
      R"({"b": 1, "a": 2, "c": 3, "a": 4, "b": 5})",  // out of order and repeated
      // numbers: whole (signed, unsigned), beyond 64 bits, fractions, exponents, signs
      "[0, -0, 7, -7, 18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]",
      "[1.0, -0.5, 1e2, 1E-2, 2.5e+3, 1e-400, 123456789012345678901234567890]", "[1e400]", "[-1e400]",
      // fractions short enough for the exact fast path, and just beyond it
      "[0.1, 0.35, -0.0, 0.000000000000001, 99999999999999.9, 12345678901234.56, 0.3000000000000001, 1.7976931348623157]",
      "[01]", "[1.]", "[.5]", "[-]", "[+1]", "[1e]", "[0x10]", "[NaN]", "[Infinity]",
      // strings: escapes, \u with and without surrogates, raw UTF-8 good and bad, control characters
      R"(["a\"b\\c\/d\b\f\n\r\t"])", R"(["\u0041\u00e9\u20ac\ud83d\ude00\u0000"])", R"(["\ud83d"])",
      R"(["\ude00"])", R"(["\ud83dx"])", R"(["\u12"])", R"(["\x"])", "[\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"]",
      "[\"\xc3\"]", "[\"\xc0\xaf\"]", "[\"\xed\xa0\x80\"]", "[\"\xf4\x90\x80\x80\"]", "[\"\xff\"]",
      "[\"tab\there\"]", "[\"line\nbreak\"]", "[\"open", "{\"a\" 1}", "{a: 1}", "{\"a\": 1,}", "[1,]", "[1 2]",
      // comments and what follows the value
      "// a file\n{\"a\": /* inline */ 1} // end", "{\"a\": 1} /* open", "{\"a\": 1} / 2", "{} {}", "{} x", "",
      "   ", "/**/[1]", "[tru]", "[nul]", "[falsey]",
  };
  for (std::size_t i = 0; i < cases.size(); ++i) ExpectSameAsLibrary(cases[i], "case " + std::to_string(i) + ": " + cases[i]);
}

// Whitespace and strings are scanned many bytes at a time and the members
// sorted two ways by count: the byte that ends a run is put at every place
// around such a stride and the end of the text, and objects of either size
// are written out of order with repeated keys.
TEST(DataReader, ReadsRunsOfEveryLengthAndObjectsOfEverySizeAsTheLibraryDoes) {
  std::vector<std::string> cases;
  const std::vector<std::string> stops = {"\"", "\\n", "\\u00e9", "\xc3\xa9", "\x01", "\x7f", "\xff", "\n"};
  for (std::size_t length = 0; length <= 40; ++length) {
    const std::string run(length, 'a');
    for (const std::string& stop : stops) {
      cases.push_back("[\"" + run + stop + "b\"]");
      cases.push_back("[\"" + run + stop);  // the run at the end of the text
    }
    for (const std::string& space : {std::string(" "), std::string("\t"), std::string("\r\n"), std::string("\n ")}) {
      std::string ws;
      while (ws.size() < length) ws += space;
      cases.push_back("[" + ws + "1," + ws + "2" + ws + "]" + ws);
      cases.push_back("{\"k\":" + ws + "/* c */" + ws + "true" + ws + "}");
      cases.push_back(ws + "[1]" + ws + "//");
    }
  }
  for (int members : {2, 5, 31, 32, 33, 64}) {
    // Keys in falling order, every third one repeated later with a new value.
    std::string o = "{";
    for (int i = members; i > 0; --i) o += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    for (int i = 1; i <= members; i += 3) o += "\"k" + std::to_string(i) + "\": -" + std::to_string(i) + ", ";
    o += "\"\": 0, \"k\": 1}";
    cases.push_back(o);
  }
  for (const std::string& c : cases) ExpectSameAsLibrary(c, c);
}

TEST(DataReader, ReadsEveryShippedDataFileAsTheLibraryDoes) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(DefaultAssetRoot())) {
    if (entry.path().extension() != ".json") continue;
    std::string text;
    ASSERT_TRUE(ReadTextFile(entry.path().string(), text)) << entry.path();
    ExpectSameAsLibrary(text, entry.path().string());
    ++files;
  }
  EXPECT_GT(files, 0) << "no data files under " << DefaultAssetRoot();
}

// A file is read whole whether or not it tells its size (files under /proc
// say 0); one that cannot be opened is a false, not an empty text.
TEST(DataReader, ReadsAFileWholeWhateverSizeItReports) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "data_reader_whole.json";
  std::string written;
  for (int i = 0; written.size() < 70000; ++i) written += "{\"n\": " + std::to_string(i) + "},\n";
  {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(written.data(), 1, written.size(), f);
    std::fclose(f);
  }
  std::string text = "left over";
  EXPECT_TRUE(ReadTextFile(path.string(), text));
  EXPECT_EQ(text, written);
  std::filesystem::remove(path);
  EXPECT_FALSE(ReadTextFile(path.string(), text));
  if (std::filesystem::exists("/proc/self/status")) {
    EXPECT_TRUE(ReadTextFile("/proc/self/status", text));
    EXPECT_NE(text.find("Name:"), std::string::npos);
  }
}

TEST(DataReader, NamesTheLineOfTheFault) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{\n\"a\": 1,\n\"b\": ]\n}", "f.json: line 3: syntax error"},
      {"[\n1e400]", "f.json: line 2: number overflow parsing '1e400'"},
      {"[\n/* never closed\n", "f.json: line 2: syntax error"},
      {std::string(300, '[') + std::string(300, ']'), "f.json: line 1: nested deeper than 256 levels"},
  };
  for (const auto& [text, message] : cases) {
    try {
      ParseData("f.json", text);
      ADD_FAILURE() << "read: " << text;
    } catch (const DataError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
    }
  }
}

}  // namespace
}  // namespace eng
