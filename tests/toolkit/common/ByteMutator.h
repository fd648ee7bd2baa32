// Mutations of stored bytes for the readers that no coverage-guided fuzzer
// reaches (the Win32 layout readers, run under Wine): from seed inputs and a
// fixed seed, each input is a seed with a few changes of the kinds that
// break readers: bits flipped, bytes and integers set to edge values, ranges
// erased, repeated or inserted, a cut, or a splice of two seeds.
#pragma once

#include "TestTimeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

class CByteMutator
{
public:
    explicit CByteMutator(unsigned nSeed) : m_random(nSeed) {}

    std::vector<std::uint8_t> Mutate(const std::vector<std::vector<std::uint8_t>>& seeds)
    {
        std::vector<std::uint8_t> bytes = seeds[Pick(seeds.size())];
        const int nChanges = 1 + static_cast<int>(Pick(6));
        for (int i = 0; i < nChanges; ++i)
            Change(bytes, seeds);
        return bytes;
    }

    // The seed of a run: LANTROVE_FUZZ_SEED, else 1; and its number of
    // inputs: LANTROVE_FUZZ_RUNS, else nRuns.
    static unsigned RunSeed() { return EnvironmentNumber("LANTROVE_FUZZ_SEED", 1); }
    static unsigned RunCount(unsigned nRuns) { return EnvironmentNumber("LANTROVE_FUZZ_RUNS", nRuns); }

    // One run: the inputs mutated from the seeds (RunSeed, RunCount(nRuns)),
    // each first written to lpszReplay, then given to load(input, nRun) under
    // a hang guard; every fiftieth is followed by restore(seed), which puts
    // a layout of the seeds back so that the next inputs change it as a
    // user's would. Stops at the first failure, whose input stays in
    // lpszReplay; says and returns how many loads took their input.
    template <class Load, class Restore>
    static unsigned Run(const std::vector<std::vector<std::uint8_t>>& seeds, unsigned nRuns, const char* lpszWhat,
                        const char* lpszReplay, Load load, Restore restore)
    {
        const unsigned nSeed = RunSeed();
        nRuns = RunCount(nRuns);
        CByteMutator mutator(nSeed);
        unsigned nLoaded = 0;
        for (unsigned nRun = 0; nRun < nRuns && !::testing::Test::HasFailure(); ++nRun)
        {
            const std::vector<std::uint8_t> input = mutator.Mutate(seeds);
            std::ofstream(lpszReplay, std::ios::binary)
                .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
            CHangGuard guard(lpszWhat, std::chrono::seconds(60));
            SCOPED_TRACE("seed " + std::to_string(nSeed) + ", input " + std::to_string(nRun));
            if (load(input, nRun))
                ++nLoaded;
            if (nRun % 50 == 49)
                restore(seeds[nRun % seeds.size()]);
        }
        std::printf("%u %ss (seed %u), %u loaded\n", nRuns, lpszWhat, nSeed, nLoaded);
        if (!::testing::Test::HasFailure())
            std::remove(lpszReplay);
        return nLoaded;
    }

private:
    static unsigned EnvironmentNumber(const char* lpszName, unsigned nDefault)
    {
        const char* lpszValue = std::getenv(lpszName);
        return lpszValue && *lpszValue ? static_cast<unsigned>(std::strtoul(lpszValue, nullptr, 10)) : nDefault;
    }

    std::size_t Pick(std::size_t nCount) { return nCount ? m_random() % nCount : 0; }

    void Change(std::vector<std::uint8_t>& bytes, const std::vector<std::vector<std::uint8_t>>& seeds)
    {
        static const std::uint8_t kBytes[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
        static const std::uint32_t kIntegers[] = {0, 1, 0x7F, 0xFF, 0x7FFF, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF,
                                                 0x10000, 1000000};
        const std::size_t nAt = Pick(bytes.size() + 1);
        switch (Pick(8))
        {
        case 0:
            if (nAt < bytes.size())
                bytes[nAt] ^= static_cast<std::uint8_t>(1u << Pick(8));
            break;
        case 1:
            if (nAt < bytes.size())
                bytes[nAt] = kBytes[Pick(sizeof(kBytes))];
            break;
        case 2:
        {
            // A 16- or 32-bit count or length, little-endian as archives store them.
            const std::uint32_t nValue = kIntegers[Pick(sizeof(kIntegers) / sizeof(kIntegers[0]))];
            const std::size_t nWidth = Pick(2) ? 4 : 2;
            for (std::size_t k = 0; k < nWidth && nAt + k < bytes.size(); ++k)
                bytes[nAt + k] = static_cast<std::uint8_t>(nValue >> (8 * k));
            break;
        }
        case 3:
            bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(nAt),
                        bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), nAt + 1 + Pick(16))));
            break;
        case 4:
        {
            const std::size_t nEnd = std::min(bytes.size(), nAt + 1 + Pick(32));
            std::vector<std::uint8_t> piece(bytes.begin() + static_cast<std::ptrdiff_t>(std::min(nAt, bytes.size())),
                                            bytes.begin() + static_cast<std::ptrdiff_t>(nEnd));
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(nEnd), piece.begin(), piece.end());
            break;
        }
        case 5:
            for (std::size_t k = 0, n = 1 + Pick(8); k < n; ++k)
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(nAt), static_cast<std::uint8_t>(m_random()));
            break;
        case 6:
            bytes.resize(nAt);
            break;
        default:
        {
            // The head of this input and the tail of another seed.
            const std::vector<std::uint8_t>& other = seeds[Pick(seeds.size())];
            const std::size_t nFrom = Pick(other.size() + 1);
            bytes.resize(std::min(nAt, bytes.size()));
            bytes.insert(bytes.end(), other.begin() + static_cast<std::ptrdiff_t>(nFrom), other.end());
            break;
        }
        }
    }

    std::mt19937 m_random;
};
