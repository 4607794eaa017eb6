#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "look/command_line.h"

int main(int argc, char** argv) {
    using namespace trimbora::look;
    const parsed_command parsed =
        parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::cout << usage_text;
        return 0;
    }
    if (!parsed.error.empty()) {
        std::cerr << "trimbora-look: " << parsed.error << "\n" << usage_text;
        return 2;
    }
    return 0;
}
