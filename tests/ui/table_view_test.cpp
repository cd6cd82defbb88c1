#include <gtest/gtest.h>

#include "tests/ui/table_driver.h"

namespace quendal {
namespace {

using testsupport::TableDriver;

TEST(TableView, Placeholder) {
    TableDriver d;
    d.NewGame(0);
}

}  // namespace
}  // namespace quendal
