/*
 * Turns a genre number into its name by using the number as the index into a constant table, so an
 * entry's position is its meaning: inserting, dropping or reordering a name renames every genre
 * behind it. The array is sized by kGenreCount, so one name too many fails to compile, while one
 * too few compiles and leaves a null at the end, which reads as no genre. kLongestGenreName is
 * kept by hand and must follow a longer name.
 */
#include "plugin/player/genres.h"

namespace dotmq::player {

namespace {

// clang-format off
const char* const kGenreNames[kGenreCount] = {
    // 0 to 9
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz",
    "Metal",
    // 10 to 19
    "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno", "Industrial",
    // 20 to 29
    "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno", "Ambient",
    "Trip-Hop", "Vocal", "Jazz+Funk",
    // 30 to 39
    "Fusion", "Trance", "Classical", "Instrumental", "Acid", "House", "Game", "Sound Clip",
    "Gospel", "Noise",
    // 40 to 49
    "Alternative Rock", "Bass", "Soul", "Punk", "Space", "Meditative", "Instrumental Pop",
    "Instrumental Rock", "Ethnic", "Gothic",
    // 50 to 59
    "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream",
    "Southern Rock", "Comedy", "Cult", "Gangsta Rap",
    // 60 to 69
    "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American", "Cabaret", "New Wave",
    "Psychedelic", "Rave", "Showtunes",
    // 70 to 79
    "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical",
    "Rock & Roll", "Hard Rock",
    // 80 to 89
    "Folk", "Folk/Rock", "National Folk", "Swing", "Fast-Fusion", "Bebob", "Latin", "Revival",
    "Celtic", "Bluegrass",
    // 90 to 99
    "Avantgarde", "Gothic Rock", "Progressive Rock", "Psychedelic Rock", "Symphonic Rock",
    "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic",
    // 100 to 109
    "Humour", "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass",
    "Primus", "Porn Groove",
    // 110 to 119
    "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad", "Power Ballad",
    "Rhythmic Soul", "Freestyle",
    // 120 to 129
    "Duet", "Punk Rock", "Drum Solo", "A Cappella", "Euro-House", "Dance Hall", "Goa",
    "Drum & Bass", "Club-House", "Hardcore",
    // 130 to 139
    "Terror", "Indie", "BritPop", "Negerpunk", "Polsk Punk", "Beat", "Christian Gangsta Rap",
    "Heavy Metal", "Black Metal", "Crossover",
    // 140 to 147
    "Contemporary Christian", "Christian Rock", "Merengue", "Salsa", "Thrash Metal", "Anime",
    "JPop", "Synthpop",
};
// clang-format on

}  // namespace

// The text returned is a string literal, so it stays valid for the whole run and is not to be
// freed. ReadId3v1Tag passes a raw tag byte, 0 to 255, and turns null into an empty genre.
const char* GenreName(int32_t number) {
    // Both bounds are tested before the table is indexed, as the number is signed: 147 gives
    // "Synthpop", while 148 and -1 would read outside the array.
    return number >= 0 && number < kGenreCount ? kGenreNames[number] : nullptr;
}

}  // namespace dotmq::player
