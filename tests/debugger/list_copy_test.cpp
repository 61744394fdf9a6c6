// The text a double click puts on the clipboard.
#include <gtest/gtest.h>

#include "debugger/list_copy.h"

namespace zan::test {
namespace {

TEST(ListCopy, SelectedLinesInOrderWithTabsAsSpacesAndCrLf) {
    const std::vector<std::string> lines = {"0100 01        NOP            ", "8000\tff\t03\t  ..", "third"};
    EXPECT_EQ(listSelectionText(lines, {true, true, false}),
              "0100 01        NOP            \r\n8000 ff 03   ..\r\n");
    EXPECT_EQ(listSelectionText(lines, {false, false, true}), "third\r\n");
    EXPECT_EQ(listSelectionText(lines, {false, false, false}), "");
}

TEST(ListCopy, ALineThatWouldPassTheLimitEndsTheText) {
    // 99 lines of 1000 characters take 99198 bytes; the 100th would make it
    // 100198 and is left out, with the short line after it.
    std::vector<std::string> lines(100, std::string(1000, 'x'));
    lines.push_back("short");
    const std::string text = listSelectionText(lines, std::vector<bool>(lines.size(), true));
    EXPECT_EQ(text.size(), 99u * 1002u);
    EXPECT_EQ(text.find("short"), std::string::npos);

    // The limit itself still fits: 99995 bytes of text before the line ends.
    const std::vector<std::string> exact = {std::string(99993, 'y'), ""};
    EXPECT_EQ(listSelectionText(exact, {true, true}).size(), 99993u + 2u + 2u);
    const std::vector<std::string> over = {std::string(99993, 'y'), "z"};
    EXPECT_EQ(listSelectionText(over, {true, true}).size(), 99993u + 2u);
}

}  // namespace
}  // namespace zan::test
