#pragma once

#include <gtest/gtest.h>

#include <string>

namespace test {

// Names each row of a TEST_P table after its `name` member, so a failure says which row.
struct RowName {
    template <typename Row> std::string operator()(const ::testing::TestParamInfo<Row> &info) const {
        return info.param.name;
    }
};

} // namespace test
