#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

// Names for the rows of a parameterised table, for test names that read well and stay the same
// from run to run (ctest and the test history find a row by its name).
//
// caseName("../a b") == "dot_dot_slash_a_space_b": letters, digits and '_' stay, every other
// character is spelled out, so rows that differ in punctuation only keep different names.
inline std::string caseName(std::string_view text) {
    struct Word {
        char c;
        const char *word;
    };
    static constexpr Word kWords[] = {
        {'.', "dot"},      {'/', "slash"},    {'\\', "backslash"}, {' ', "space"}, {':', "colon"},
        {'-', "dash"},     {'\n', "newline"}, {'\t', "tab"},       {'+', "plus"},  {'@', "at"},
        {'%', "percent"},  {'(', "paren"},    {')', "endparen"},   {',', "comma"}, {'*', "star"},
        {'?', "question"}, {'"', "quote"},    {'\'', "apostrophe"}};
    std::string name;
    bool afterWord = false;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            if (afterWord)
                name += '_';
            name += c;
            afterWord = false;
            continue;
        }
        if (!name.empty())
            name += '_';
        const char *word = nullptr;
        for (const Word &w : kWords)
            if (w.c == c)
                word = w.word;
        if (word) {
            name += word;
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "x%02X", static_cast<unsigned char>(c));
            name += hex;
        }
        afterWord = true;
    }
    return name.empty() ? std::string("empty") : name;
}

// Several parts of a row joined by '_', each named as above.
inline std::string caseName(std::initializer_list<std::string_view> parts) {
    std::string name;
    for (const std::string_view part : parts)
        name += (name.empty() ? "" : "_") + caseName(part);
    return name;
}
