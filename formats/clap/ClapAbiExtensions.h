/*
 * Declares CLAP extension ids and the function tables behind them, binary-compatible with the
 * host. get_extension on either side looks up one of the id strings below and returns the matching
 * table, cast to the struct declared here. Plug-in tables (clap_plugin_*) are filled in by the
 * plug-in and called by the host. Host tables (clap_host_*) work the other way round. The
 * static_asserts at the end pin the x86_64 layouts, padding included.
 */
#pragma once

// Extension ids and interfaces of CLAP 1.2.7 that this module offers or asks the host for.

#include "formats/clap/ClapAbi.h"

namespace pellingworth::clap_abi
{
// Matched with strcmp, so a string must equal the CLAP id character for character.
inline constexpr const char* kExtAudioPorts = "clap.audio-ports";
inline constexpr const char* kExtParams = "clap.params";
inline constexpr const char* kExtState = "clap.state";
inline constexpr const char* kExtLatency = "clap.latency";
inline constexpr const char* kExtTail = "clap.tail";
inline constexpr const char* kExtRender = "clap.render";
inline constexpr const char* kExtTrackInfo = "clap.track-info/1";
inline constexpr const char* kExtTrackInfoCompat = "clap.track-info.draft/1"; // same interface, older hosts
inline constexpr const char* kExtNotePorts = "clap.note-ports";
inline constexpr const char* kExtNoteName = "clap.note-name";
inline constexpr const char* kExtTimerSupport = "clap.timer-support";
inline constexpr const char* kExtPosixFdSupport = "clap.posix-fd-support";
inline constexpr const char* kExtGui = "clap.gui";
inline constexpr const char* kExtThreadCheck = "clap.thread-check";

// Values for clap_audio_port_info::port_type and clap_track_info::audio_port_type.
inline constexpr const char* kPortMono = "mono";
inline constexpr const char* kPortStereo = "stereo";
// Value of clap_window::api when the window is an X11 window id.
inline constexpr const char* kWindowApiX11 = "x11";

extern "C"
{
//==============================================================================
// audio-ports

enum : uint32_t
{
    // CLAP_AUDIO_PORT_IS_MAIN marks the port hosts route by default. The 64-bit flags tell the
    // host which of data32 and data64 it may fill.
    CLAP_AUDIO_PORT_IS_MAIN = 1u << 0,
    CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1u << 1,
    CLAP_AUDIO_PORT_PREFERS_64BITS = 1u << 2,
    CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1u << 3,
};

struct clap_audio_port_info
{
    clap_id id;
    char name[kNameSize];
    uint32_t flags;
    uint32_t channel_count;
    const char* port_type;
    // Id of the port on the other side that can share this port's buffers, or kInvalidId if none.
    clap_id in_place_pair;
};

struct clap_plugin_audio_ports
{
    uint32_t (*count) (const clap_plugin* plugin, bool is_input);
    // Fills info for index 0 to count - 1 on the given side and returns false for any other index.
    bool (*get) (const clap_plugin* plugin, uint32_t index, bool is_input, clap_audio_port_info* info);
};

//==============================================================================
// params

enum : uint32_t
{
    // Bits 6–9 and 11–14 are not declared here.
    CLAP_PARAM_IS_STEPPED = 1u << 0,
    CLAP_PARAM_IS_PERIODIC = 1u << 1,
    CLAP_PARAM_IS_HIDDEN = 1u << 2,
    CLAP_PARAM_IS_READONLY = 1u << 3,
    CLAP_PARAM_IS_BYPASS = 1u << 4,
    CLAP_PARAM_IS_AUTOMATABLE = 1u << 5,
    CLAP_PARAM_IS_MODULATABLE = 1u << 10,
    // The host must call process, or flush when it is not processing, for a value change on this
    // parameter to take effect.
    CLAP_PARAM_REQUIRES_PROCESS = 1u << 15,
    CLAP_PARAM_IS_ENUM = 1u << 16,
};

struct clap_param_info
{
    clap_id id;
    uint32_t flags;
    // Passed back unchanged in each clap_event_param_value for this parameter.
    void* cookie;
    char name[kNameSize];
    // Group path of the parameter, with parts separated by '/'.
    char module[kPathSize];
    double min_value;
    double max_value;
    double default_value;
};

struct clap_plugin_params
{
    uint32_t (*count) (const clap_plugin* plugin);
    bool (*get_info) (const clap_plugin* plugin, uint32_t param_index, clap_param_info* param_info);
    bool (*get_value) (const clap_plugin* plugin, clap_id param_id, double* out_value);
    // Writes at most out_buffer_capacity bytes, the terminating zero included.
    bool (*value_to_text) (const clap_plugin* plugin, clap_id param_id, double value, char* out_buffer, uint32_t out_buffer_capacity);
    bool (*text_to_value) (const clap_plugin* plugin, clap_id param_id, const char* param_value_text, double* out_value);
    // Lets the host deliver parameter events and collect outgoing ones while process is not
    // running.
    void (*flush) (const clap_plugin* plugin, const clap_input_events* in, const clap_output_events* out);
};

enum : uint32_t
{
    // Tells the host what to read again after a change. CLAP_PARAM_RESCAN_INFO and
    // CLAP_PARAM_RESCAN_ALL cover more than values.
    CLAP_PARAM_RESCAN_VALUES = 1u << 0,
    CLAP_PARAM_RESCAN_TEXT = 1u << 1,
    CLAP_PARAM_RESCAN_INFO = 1u << 2,
    CLAP_PARAM_RESCAN_ALL = 1u << 3,
};

struct clap_host_params
{
    void (*rescan) (const clap_host* host, uint32_t flags);
    // Asks the host to drop what it holds for one parameter, such as automation or modulation, as
    // selected by flags.
    void (*clear) (const clap_host* host, clap_id param_id, uint32_t flags);
    // Asks the host to call clap_plugin_params::flush soon.
    void (*request_flush) (const clap_host* host);
};

//==============================================================================
// state

struct clap_plugin_state
{
    // Both go through the stream functions in ClapAbi.h, which may move fewer bytes than asked, so
    // callers loop until done.
    bool (*save) (const clap_plugin* plugin, const clap_ostream* stream);
    bool (*load) (const clap_plugin* plugin, const clap_istream* stream);
};

struct clap_host_state
{
    // Tells the host the state changed and that its project now differs from what was saved.
    void (*mark_dirty) (const clap_host* host);
};

//==============================================================================
// latency, tail, render

struct clap_plugin_latency
{
    // Latency in samples.
    uint32_t (*get) (const clap_plugin* plugin);
};

struct clap_plugin_tail
{
    // Tail length in samples. Under CLAP, UINT32_MAX means the tail never ends.
    uint32_t (*get) (const clap_plugin* plugin);
};

enum : int32_t
{
    CLAP_RENDER_REALTIME = 0,
    CLAP_RENDER_OFFLINE = 1,
};

struct clap_plugin_render
{
    bool (*has_hard_realtime_requirement) (const clap_plugin* plugin);
    // Returns false if the plug-in cannot run in the requested mode.
    bool (*set) (const clap_plugin* plugin, int32_t mode);
};

//==============================================================================
// track-info

enum : uint64_t
{
    // The shifts are unsigned int but fit easily in the enum's uint64_t.
    CLAP_TRACK_INFO_HAS_TRACK_NAME = 1u << 0,
    CLAP_TRACK_INFO_HAS_TRACK_COLOR = 1u << 1,
    CLAP_TRACK_INFO_HAS_AUDIO_CHANNEL = 1u << 2,
};

struct clap_color
{
    uint8_t alpha;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

// A field holds data only when its CLAP_TRACK_INFO_HAS_* bit is set in flags.
struct clap_track_info
{
    uint64_t flags;
    char name[kNameSize];
    clap_color color;
    int32_t audio_channel_count;
    const char* audio_port_type;
};

struct clap_plugin_track_info
{
    // Called by the host when the track's name, colour or channels change. The plug-in then reads
    // the new values with clap_host_track_info::get.
    void (*changed) (const clap_plugin* plugin);
};

struct clap_host_track_info
{
    // Returns false if the host has no track information to give.
    bool (*get) (const clap_host* host, clap_track_info* info);
};

//==============================================================================
// note-ports, note-name (the plug-in has none)

struct clap_note_port_info
{
    clap_id id;
    // Bit mask of the note dialects the port accepts. preferred_dialect holds one of those bits.
    uint32_t supported_dialects;
    uint32_t preferred_dialect;
    char name[kNameSize];
};

struct clap_plugin_note_ports
{
    uint32_t (*count) (const clap_plugin* plugin, bool is_input);
    bool (*get) (const clap_plugin* plugin, uint32_t index, bool is_input, clap_note_port_info* info);
};

struct clap_note_name
{
    char name[kNameSize];
    int16_t port;
    int16_t key;
    int16_t channel;
};

struct clap_plugin_note_name
{
    uint32_t (*count) (const clap_plugin* plugin);
    bool (*get) (const clap_plugin* plugin, uint32_t index, clap_note_name* note_name);
};

//==============================================================================
// timer-support, posix-fd-support, thread-check

struct clap_plugin_timer_support
{
    // timer_id is the id the host wrote out in register_timer.
    void (*on_timer) (const clap_plugin* plugin, clap_id timer_id);
};

struct clap_host_timer_support
{
    // On success the host writes the new timer's id to timer_id.
    bool (*register_timer) (const clap_host* host, uint32_t period_ms, clap_id* timer_id);
    bool (*unregister_timer) (const clap_host* host, clap_id timer_id);
};

enum : uint32_t
{
    CLAP_POSIX_FD_READ = 1u << 0,
    CLAP_POSIX_FD_WRITE = 1u << 1,
    CLAP_POSIX_FD_ERROR = 1u << 2,
};

struct clap_plugin_posix_fd_support
{
    // flags holds the CLAP_POSIX_FD_* events that occurred on fd.
    void (*on_fd) (const clap_plugin* plugin, int fd, uint32_t flags);
};

struct clap_host_posix_fd_support
{
    bool (*register_fd) (const clap_host* host, int fd, uint32_t flags);
    bool (*modify_fd) (const clap_host* host, int fd, uint32_t flags);
    bool (*unregister_fd) (const clap_host* host, int fd);
};

struct clap_host_thread_check
{
    // Each returns true only when called on the thread it names.
    bool (*is_main_thread) (const clap_host* host);
    bool (*is_audio_thread) (const clap_host* host);
};

//==============================================================================
// gui

struct clap_window
{
    // api decides which union member is valid. For "x11", x11 holds the window id, whose unsigned
    // long type matches ClapEditorHost::setParent.
    const char* api;
    union
    {
        void* cocoa;
        unsigned long x11;
        void* win32;
        void* ptr;
    };
};

struct clap_gui_resize_hints
{
    bool can_resize_horizontally;
    bool can_resize_vertically;
    bool preserve_aspect_ratio;
    // The width:height ratio to keep when preserve_aspect_ratio is set.
    uint32_t aspect_ratio_width;
    uint32_t aspect_ratio_height;
};

struct clap_plugin_gui
{
    bool (*is_api_supported) (const clap_plugin* plugin, const char* api, bool is_floating);
    bool (*get_preferred_api) (const clap_plugin* plugin, const char** api, bool* is_floating);
    // Lifetime of a GUI: create, then set_parent or set_transient, show or hide, and destroy at
    // the end. Under CLAP, get_size and set_size apply only between create and destroy.
    bool (*create) (const clap_plugin* plugin, const char* api, bool is_floating);
    void (*destroy) (const clap_plugin* plugin);
    bool (*set_scale) (const clap_plugin* plugin, double scale);
    bool (*get_size) (const clap_plugin* plugin, uint32_t* width, uint32_t* height);
    bool (*can_resize) (const clap_plugin* plugin);
    bool (*get_resize_hints) (const clap_plugin* plugin, clap_gui_resize_hints* hints);
    // Changes the proposed size in place to the nearest size the plug-in accepts, without
    // resizing.
    bool (*adjust_size) (const clap_plugin* plugin, uint32_t* width, uint32_t* height);
    bool (*set_size) (const clap_plugin* plugin, uint32_t width, uint32_t height);
    bool (*set_parent) (const clap_plugin* plugin, const clap_window* window);
    bool (*set_transient) (const clap_plugin* plugin, const clap_window* window);
    void (*suggest_title) (const clap_plugin* plugin, const char* title);
    bool (*show) (const clap_plugin* plugin);
    bool (*hide) (const clap_plugin* plugin);
};

struct clap_host_gui
{
    void (*resize_hints_changed) (const clap_host* host);
    // Lets the plug-in ask for a new window size. It returns false if the host refuses.
    bool (*request_resize) (const clap_host* host, uint32_t width, uint32_t height);
    bool (*request_show) (const clap_host* host);
    bool (*request_hide) (const clap_host* host);
    // Tells the host a floating window was closed. was_destroyed says whether the plug-in also
    // destroyed its GUI.
    void (*closed) (const clap_host* host, bool was_destroyed);
};
} // extern "C"

#if defined(__x86_64__) || defined(_M_X64)
// name fills 4 to 260, so flags sits at 260 and channel_count at 264. Padding to 272 aligns
// port_type, and in_place_pair at 280 is padded out to 288.
static_assert (sizeof (clap_audio_port_info) == 288 && offsetof (clap_audio_port_info, flags) == 260
               && offsetof (clap_audio_port_info, port_type) == 272 && offsetof (clap_audio_port_info, in_place_pair) == 280);
// The two 4-byte ids pair up to put cookie at 8. name runs from 16 to 272 and module from 272 to
// 1296, followed by three doubles ending at 1320.
static_assert (sizeof (clap_param_info) == 1320 && offsetof (clap_param_info, cookie) == 8 && offsetof (clap_param_info, name) == 16
               && offsetof (clap_param_info, module) == 272 && offsetof (clap_param_info, min_value) == 1296
               && offsetof (clap_param_info, default_value) == 1312);
static_assert (sizeof (clap_plugin_params) == 48 && sizeof (clap_host_params) == 24);
// flags takes 0 to 8 and name 8 to 264. The 4-byte color sits at 264 and the channel count at 268,
// which leaves port_type aligned at 272.
static_assert (sizeof (clap_track_info) == 280 && offsetof (clap_track_info, color) == 264
               && offsetof (clap_track_info, audio_port_type) == 272);
// Alignment of 4 gives 12 + 256 = 268. Alignment of 2 gives 256 + 3×2 = 262, with no padding.
static_assert (sizeof (clap_note_port_info) == 268 && sizeof (clap_note_name) == 262);
// A pointer plus the 8-byte union make 16. The three bools are padded to 4, then two uint32_t
// follow, for 12.
static_assert (sizeof (clap_window) == 16 && sizeof (clap_gui_resize_hints) == 12
               && offsetof (clap_gui_resize_hints, aspect_ratio_width) == 4);
// Fifteen function pointers. set_parent, the eleventh, sits at 10×8 = 80.
static_assert (sizeof (clap_plugin_gui) == 120 && offsetof (clap_plugin_gui, set_parent) == 80);
static_assert (sizeof (clap_host_gui) == 40 && sizeof (clap_host_posix_fd_support) == 24);
#endif
} // namespace pellingworth::clap_abi
