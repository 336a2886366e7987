/*
 * Checks that currentScene starts as 5 before any scene runs.
 */
#include <gtest/gtest.h>

#include "shell/shell.h"

TEST(Smoke, FirstSceneIsTheLogo) { EXPECT_EQ(currentScene, 5); }
