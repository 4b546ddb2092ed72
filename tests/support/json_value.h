// A small JSON reader for the test driver's window dumps.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrovatest {

struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    bool Has(const std::string& key) const { return members.count(key) != 0; }
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](int index) const;
    int Int() const { return static_cast<int>(number); }
};

// Throws std::runtime_error on malformed input.
JsonValue ParseJson(std::string_view text);

}  // namespace kestrovatest
