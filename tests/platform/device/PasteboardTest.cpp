/*
 * Puts a text and then a picture on the shared pasteboard and reads each back.
 */
#include "platform/device/Pasteboard.h"

#include <gtest/gtest.h>

using device::Pasteboard;

namespace {

TEST(PasteboardTest, KeepsTheLastTextOrPicture) {
    Pasteboard &board = Pasteboard::generalPasteboard();
    board.setString(QStringLiteral("邀请码 8F3K"));
    EXPECT_TRUE(board.hasString());
    EXPECT_FALSE(board.hasImage());
    EXPECT_EQ(board.string(), QStringLiteral("邀请码 8F3K"));

    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    board.setImage(picture);
    EXPECT_TRUE(board.hasImage());
    EXPECT_EQ(board.image().size(), QSize(16, 8));
    // Compares a pixel too, since a picture of the right size could still have lost its content.
    EXPECT_EQ(board.image().pixelColor(3, 3), QColor(Qt::blue));
}

} // namespace
