// JSON writing for the page module's files (web/*_module.cpp): strings quoted, members and
// items appended.
#pragma once

#include <string>
#include <vector>

// A string as a JSON string: UTF-8 as it is, quotes, backslashes and control characters
// escaped.
inline std::string jsonText(const std::string &value) {
    std::string json = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static const char HEX[] = "0123456789abcdef";
            json += "\\u00";
            json += HEX[(c >> 4) & 0xf];
            json += HEX[c & 0xf];
        } else {
            json += c;
        }
    }
    return json + '"';
}

// Appends `"name": value` to an object being written, with a comma after the first member.
inline void jsonMember(std::string &json, const char *name, const std::string &value) {
    if (json.back() != '{') {
        json += ", ";
    }
    json += '"';
    json += name;
    json += "\": ";
    json += value;
}

// Appends an item to an array being written.
inline void jsonItem(std::string &json, const std::string &value) {
    if (json.back() != '[') {
        json += ", ";
    }
    json += value;
}

// Strings as a JSON array of strings.
inline std::string jsonTextList(const std::vector<std::string> &values) {
    std::string json = "[";
    for (const std::string &value : values) {
        jsonItem(json, jsonText(value));
    }
    return json + ']';
}
