#include "shell/shell.h"

int main() { return WinMain(nullptr, nullptr, nullptr, 0); }
