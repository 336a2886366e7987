// The keyword screen (scene 16): shown after a course at difficulty 3 to 5. It
// shows QR.bmp from the game folder beside three lines of text, fades in, and
// on C fades out to the title.
#pragma once

// Screen position of the picture (its top-left corner).
constexpr int kKeywordPictureX = 80, kKeywordPictureY = 130;
