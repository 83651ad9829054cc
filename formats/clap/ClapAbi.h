/*
 * Declares C structs, function-pointer tables and constants that must match the CLAP binary
 * interface field for field. The host and the plug-in exchange pointers to these structs directly,
 * so the plug-in reads and fills them with no translation in between. A host reaches the plug-in
 * through clap_plugin_entry, then clap_plugin_factory, then clap_plugin. Each tick it calls
 * process with a clap_process, which points at the audio buffers, the transport and the event
 * lists. Any change to a field's type or order moves every offset after it and breaks the
 * static_asserts below.
 */
#pragma once

// The part of the CLAP 1.2.7 C interface this module uses: entry, plug-in factory, plug-in, host,
// process and events, and the byte streams of the state extension. Layouts follow the C ABI of the
// platform; the checks at the end pin the x86_64 sizes and offsets hosts rely on.

#include <cstddef>
#include <cstdint>

namespace pellingworth::clap_abi
{
extern "C"
{
using clap_id = uint32_t;
// Id value that stands for no id, for example a port with no in-place partner.
inline constexpr clap_id kInvalidId = UINT32_MAX;

// Capacity of the fixed name buffers, including the terminating zero.
inline constexpr uint32_t kNameSize = 256;
inline constexpr uint32_t kPathSize = 1024;

struct clap_version_t
{
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
};

inline constexpr clap_version_t kClapVersion { 1, 2, 7 };

// Filled in by the host. The plug-in calls back through these pointers, passing the same
// clap_host.
struct clap_host
{
    clap_version_t clap_version;
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;
    // Returns the host's interface table for an extension id such as those in ClapAbiExtensions.h,
    // or null if the host lacks it. The caller casts the result to the matching struct.
    const void* (*get_extension) (const clap_host* host, const char* extension_id);
    void (*request_restart) (const clap_host* host);
    void (*request_process) (const clap_host* host);
    void (*request_callback) (const clap_host* host);
};

//==============================================================================
// Events

struct clap_event_header
{
    // Byte size of the whole event, header included. A reader can use it to step over event types
    // it does not handle.
    uint32_t size;
    // Sample offset of the event within the current block.
    uint32_t time;
    uint16_t space_id;
    uint16_t type;
    uint32_t flags;
};

// Events whose header has this space id use the type numbers below. Events in any other space must
// be skipped.
inline constexpr uint16_t kCoreEventSpaceId = 0;

enum : uint32_t
{
    CLAP_EVENT_IS_LIVE = 1u << 0,
    CLAP_EVENT_DONT_RECORD = 1u << 1,
};

enum : uint16_t
{
    CLAP_EVENT_NOTE_ON = 0,
    CLAP_EVENT_NOTE_OFF = 1,
    CLAP_EVENT_NOTE_CHOKE = 2,
    CLAP_EVENT_NOTE_END = 3,
    CLAP_EVENT_NOTE_EXPRESSION = 4,
    CLAP_EVENT_PARAM_VALUE = 5,
    CLAP_EVENT_PARAM_MOD = 6,
    CLAP_EVENT_PARAM_GESTURE_BEGIN = 7,
    CLAP_EVENT_PARAM_GESTURE_END = 8,
    CLAP_EVENT_TRANSPORT = 9,
    CLAP_EVENT_MIDI = 10,
    CLAP_EVENT_MIDI_SYSEX = 11,
    CLAP_EVENT_MIDI2 = 12,
};

// Header type CLAP_EVENT_PARAM_VALUE. Under the CLAP rules, note_id, port_index, channel and key
// set to -1 mean the change applies to every note, port, channel and key.
struct clap_event_param_value
{
    clap_event_header header;
    clap_id param_id;
    // The cookie the plug-in supplied in clap_param_info, handed back so the parameter can be
    // found without an id lookup.
    void* cookie;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double value;
};

// Header type GESTURE_BEGIN or GESTURE_END. It brackets a run of value events from one user
// action.
struct clap_event_param_gesture
{
    clap_event_header header;
    clap_id param_id;
};

using clap_beattime = int64_t;
using clap_sectime = int64_t;
// Beat and second positions are fixed point with 31 fraction bits. For example, 1.5 beats is 1.5 ×
// 2^31 = 3221225472.
inline constexpr int64_t kBeatTimeFactor = int64_t { 1 } << 31;
inline constexpr int64_t kSecTimeFactor = int64_t { 1 } << 31;

enum : uint32_t
{
    CLAP_TRANSPORT_HAS_TEMPO = 1u << 0,
    CLAP_TRANSPORT_HAS_BEATS_TIMELINE = 1u << 1,
    CLAP_TRANSPORT_HAS_SECONDS_TIMELINE = 1u << 2,
    CLAP_TRANSPORT_HAS_TIME_SIGNATURE = 1u << 3,
    CLAP_TRANSPORT_IS_PLAYING = 1u << 4,
    CLAP_TRANSPORT_IS_RECORDING = 1u << 5,
    CLAP_TRANSPORT_IS_LOOP_ACTIVE = 1u << 6,
    CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL = 1u << 7,
};

// A field is meaningful only when its CLAP_TRANSPORT_HAS_* bit is set in flags.
struct clap_event_transport
{
    clap_event_header header;
    uint32_t flags;
    clap_beattime song_pos_beats;
    clap_sectime song_pos_seconds;
    double tempo;
    double tempo_inc;
    clap_beattime loop_start_beats;
    clap_beattime loop_end_beats;
    clap_sectime loop_start_seconds;
    clap_sectime loop_end_seconds;
    clap_beattime bar_start;
    int32_t bar_number;
    uint16_t tsig_num;
    uint16_t tsig_denom;
};

// Events are read by index from 0 up to size() - 1. They come in time order within the block.
struct clap_input_events
{
    void* ctx;
    uint32_t (*size) (const clap_input_events* list);
    const clap_event_header* (*get) (const clap_input_events* list, uint32_t index);
};

struct clap_output_events
{
    void* ctx;
    // Returns false if the host did not accept the event.
    bool (*try_push) (const clap_output_events* list, const clap_event_header* event);
};

//==============================================================================
// Process

struct clap_audio_buffer
{
    // One pointer per channel. The port's 32- or 64-bit setting decides which of the two arrays
    // holds the samples.
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;
    // Bit n set means every sample of channel n in this block has the same value.
    uint64_t constant_mask;
};

using clap_process_status = int32_t;

// Returned by clap_plugin::process. CLAP_PROCESS_ERROR tells the host the block failed.
enum : clap_process_status
{
    CLAP_PROCESS_ERROR = 0,
    CLAP_PROCESS_CONTINUE = 1,
    CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2,
    CLAP_PROCESS_TAIL = 3,
    CLAP_PROCESS_SLEEP = 4,
};

struct clap_process
{
    // Running sample counter of the host, or -1 if it has none.
    int64_t steady_time;
    uint32_t frames_count;
    // Transport state at the first sample of the block. Null when the host runs free of a
    // timeline.
    const clap_event_transport* transport;
    const clap_audio_buffer* audio_inputs;
    clap_audio_buffer* audio_outputs;
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;
    const clap_input_events* in_events;
    const clap_output_events* out_events;
};

//==============================================================================
// Plug-in, factory, entry

struct clap_plugin_descriptor
{
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    // Null-terminated array of feature strings.
    const char* const* features;
};

// Call order required by CLAP: init, then activate, start_processing, process for each block,
// stop_processing, deactivate, and finally destroy. plugin_data is for the plug-in's own use,
// typically its instance pointer.
struct clap_plugin
{
    const clap_plugin_descriptor* desc;
    void* plugin_data;
    bool (*init) (const clap_plugin* plugin);
    void (*destroy) (const clap_plugin* plugin);
    bool (*activate) (const clap_plugin* plugin, double sample_rate, uint32_t min_frames_count, uint32_t max_frames_count);
    void (*deactivate) (const clap_plugin* plugin);
    bool (*start_processing) (const clap_plugin* plugin);
    void (*stop_processing) (const clap_plugin* plugin);
    void (*reset) (const clap_plugin* plugin);
    clap_process_status (*process) (const clap_plugin* plugin, const clap_process* process);
    const void* (*get_extension) (const clap_plugin* plugin, const char* id);
    void (*on_main_thread) (const clap_plugin* plugin);
};

// The id the host passes to clap_plugin_entry::get_factory to obtain a clap_plugin_factory.
inline constexpr const char* kPluginFactoryId = "clap.plugin-factory";

struct clap_plugin_factory
{
    uint32_t (*get_plugin_count) (const clap_plugin_factory* factory);
    const clap_plugin_descriptor* (*get_plugin_descriptor) (const clap_plugin_factory* factory, uint32_t index);
    const clap_plugin* (*create_plugin) (const clap_plugin_factory* factory, const clap_host* host, const char* plugin_id);
};

// Exported as the symbol clap_entry. The host calls init with the module's path before
// get_factory, and calls deinit last.
struct clap_plugin_entry
{
    clap_version_t clap_version;
    bool (*init) (const char* plugin_path);
    void (*deinit)();
    const void* (*get_factory) (const char* factory_id);
};

//==============================================================================
// Byte streams of the state extension: read and write return the byte count, 0 at the end, -1 on error.

struct clap_istream
{
    void* ctx;
    // Moves at most size bytes and returns how many it moved. A return of 0 means the end of the
    // stream, -1 an error, so one call may cover only part of a request.
    int64_t (*read) (const clap_istream* stream, void* buffer, uint64_t size);
};

struct clap_ostream
{
    void* ctx;
    int64_t (*write) (const clap_ostream* stream, const void* buffer, uint64_t size);
};
} // extern "C"

#if defined(__x86_64__) || defined(_M_X64)
// Three uint32_t with no padding: 12 bytes.
static_assert (sizeof (clap_version_t) == 12);
// The version ends at 12, so 4 bytes of padding put host_data at 16. After it come nine 8-byte
// pointers, which puts request_callback at 16 + 8×8 = 80 and gives a total of 88.
static_assert (sizeof (clap_host) == 88 && offsetof (clap_host, host_data) == 16 && offsetof (clap_host, request_callback) == 80);
// 4 + 4 + 2 + 2 + 4 = 16, with type at 8 + 2 = 10.
static_assert (sizeof (clap_event_header) == 16 && offsetof (clap_event_header, type) == 10);
// param_id sits at 16, then padding to 24 for cookie. note_id is at 32, port_index at 36, channel
// at 38 and key at 40. Padding to 48 aligns the double, for a total of 56.
static_assert (sizeof (clap_event_param_value) == 56 && offsetof (clap_event_param_value, cookie) == 24
               && offsetof (clap_event_param_value, key) == 40 && offsetof (clap_event_param_value, value) == 48);
// No trailing padding, because the strictest alignment here is 4: 16 + 4 = 20.
static_assert (sizeof (clap_event_param_gesture) == 20);
// flags at 16 is padded to 24. Eight 8-byte fields follow, bar_start at 88, so bar_number lands at
// 96, tsig_num at 100 and tsig_denom at 102, for a total of 104.
static_assert (sizeof (clap_event_transport) == 104 && offsetof (clap_event_transport, song_pos_beats) == 24
               && offsetof (clap_event_transport, bar_number) == 96 && offsetof (clap_event_transport, tsig_denom) == 102);
static_assert (sizeof (clap_input_events) == 24 && sizeof (clap_output_events) == 16);
// Two pointers, two uint32_t, then the 8-byte mask at 24, for 32 in all.
static_assert (sizeof (clap_audio_buffer) == 32 && offsetof (clap_audio_buffer, constant_mask) == 24);
// frames_count at 8 is padded to 16 for transport. The two counts share 40 and 44, and out_events
// follows at 56.
static_assert (sizeof (clap_process) == 64 && offsetof (clap_process, transport) == 16
               && offsetof (clap_process, audio_inputs_count) == 40 && offsetof (clap_process, out_events) == 56);
// As with clap_host, the padded version takes 16 bytes. Nine pointers follow, the last of them
// features at 80.
static_assert (sizeof (clap_plugin_descriptor) == 88 && offsetof (clap_plugin_descriptor, id) == 16
               && offsetof (clap_plugin_descriptor, features) == 80);
// desc and plugin_data come first, then ten function pointers, which puts process at 72 and
// on_main_thread at 88.
static_assert (sizeof (clap_plugin) == 96 && offsetof (clap_plugin, process) == 72 && offsetof (clap_plugin, on_main_thread) == 88);
static_assert (sizeof (clap_plugin_factory) == 24);
// Padded version, then init at 16, deinit at 24 and get_factory at 32.
static_assert (sizeof (clap_plugin_entry) == 40 && offsetof (clap_plugin_entry, init) == 16 && offsetof (clap_plugin_entry, get_factory) == 32);
static_assert (sizeof (clap_istream) == 16 && sizeof (clap_ostream) == 16);
#endif
} // namespace pellingworth::clap_abi
