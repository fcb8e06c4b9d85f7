#pragma once

#include <cstdint>

namespace velvorn {

// The program's own numbering of switcher sources, used for every input and aux output
// of an equipment built from the model catalogue.
struct AtemQuellennummern {
    AtemQuellennummern() = delete;

    static constexpr std::int64_t schwarz = 0;                  // Black; every new aux output's source
    static constexpr std::int64_t ersterEingang = 1;            // camera n has number n
    static constexpr std::int64_t ersterMediaPlayerFill = 2001; // fill of player k: 2001 + 2(k - 1)
    static constexpr std::int64_t ersteFarbflaeche = 2101;      // colour generators 2101 and 2102
    static constexpr std::int64_t farbbalken = 3010;            // colour bars
    static constexpr std::int64_t ersterSuperSource = 6000;     // SuperSource i: 6000 + (i - 1)
    static constexpr std::int64_t ersterAux = 8001;             // aux output a: 8001 + (a - 1)
    static constexpr std::int64_t ersterMeAusgang = 10010;      // program of M/E l: 10010 + 10(l - 1)

    struct MediaPlayerQuellen {
        std::int64_t fill = 0;
        std::int64_t cut = 0;

        friend bool operator==(const MediaPlayerQuellen&, const MediaPlayerQuellen&) = default;
    };

    // Fill and key number of the media player at position `position` (from 1).
    static constexpr MediaPlayerQuellen mediaPlayer(std::int64_t position)
    {
        const std::int64_t fill = ersterMediaPlayerFill + 2 * (position - 1);
        return {fill, fill + 1};
    }
};

} // namespace velvorn
