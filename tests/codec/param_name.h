// Names data rows after their `name` field, so a failing row says which case it is.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

struct by_name {
    template <class P> std::string operator()(const ::testing::TestParamInfo<P>& row) const {
        std::string n = row.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    }
};

// Names layout rows after their version.
struct by_version {
    template <class L> std::string operator()(const ::testing::TestParamInfo<L>& row) const {
        std::string n(row.param->version);
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return "v" + n;
    }
};
