#include "gen/strength.h"

#include "gen/passwordgenerator.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace quillmark {

namespace {

// The sizes of the generator's character draws (letter codes 1 to 52 and
// symbol codes 53 to 57 in passwordgenerator.cpp); tst_strength checks every
// figure against chances taken from the generator's own draws.
constexpr int letterCount = 52;
constexpr int symbolCount = 5;

// The categories a position chooses among, with equal chance, each given by
// its number of characters.
std::vector<int> categorySizes(const PasswordOptions &options)
{
    std::vector<int> sizes{options.excludeDigit ? 9 : 10};
    if (options.useLetters) {
        sizes.push_back(letterCount);
        if (options.useSymbols)
            sizes.push_back(symbolCount);
    }
    return sizes;
}

} // namespace

PasswordStrength passwordStrength(const PasswordOptions &options, qint32 length)
{
    if (length <= 0)
        return {};
    const std::vector<int> sizes = categorySizes(options);
    const double categories = double(sizes.size());
    // A character of a category of n characters has the chance
    // 1 / (categories * n), so the likeliest ones are in the smallest category
    // and each category adds n * chance * log2(1 / chance) to a position's mean.
    double positionShannon = 0;
    for (const int size : sizes)
        positionShannon += std::log2(categories * size) / categories;
    const double positionMin = std::log2(categories * *std::ranges::min_element(sizes));
    return {length * positionMin, length * positionShannon};
}

int alphabetSize(const PasswordOptions &options)
{
    const std::vector<int> sizes = categorySizes(options);
    return std::accumulate(sizes.begin(), sizes.end(), 0);
}

} // namespace quillmark
