#pragma once

// Status codes shared by the whole engine.
namespace QOR {

inline constexpr int kStatusOk = 1;             // success
inline constexpr int kStatusNothing = 0;        // nothing done
inline constexpr int kStatusFailed = -1;        // failure
inline constexpr int kStatusNoCallback = -108;  // no callback object; a packed file that cannot be opened
inline constexpr int kStatusNotRunning = -109;  // not running, input taken, a read of the wrong length
inline constexpr int kStatusReset = -110;       // device was reset; a group that exists with the same files
inline constexpr int kStatusLoadFailed = -112;  // data or sound failed to load
inline constexpr int kStatusFinished = -113;    // object finished; exit code of a stopped thread

}  // namespace QOR
