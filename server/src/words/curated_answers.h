/*
 * Declares the accessor that hands out the answer words by reference.
 */
#pragma once

#include <string>
#include <vector>

namespace wordgame::server {

const std::vector<std::string>& CuratedAnswers();

}  // namespace wordgame::server
