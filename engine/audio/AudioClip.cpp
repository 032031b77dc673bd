/*
 * Loads sounds as a stream when the file is large, otherwise as samples in memory. For compressed
 * data LoadFromFile checks the headers and queues a ClipDecoding on a single worker thread; the
 * first call of pcm() takes over the result, decoding it itself if the worker has not begun.
 * ReleasePcm drops the samples, and the next pcm() reads the file again. The job has a lock but
 * the clip's own fields have none, so pcm() and ReleasePcm on one clip must not run at the same
 * time.
 */
#include "engine/audio/AudioClip.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/audio/SoundDecoder.h"
#include "engine/core/Log.h"
#include "engine/core/Profile.h"
#include "engine/core/Resources.h"

namespace Tolq::Engine {

// One clip's decode, queued for the worker. Whoever moves it out of Queued decodes it: the
// worker, or the main thread when it needs the samples first.
struct ClipDecoding {
    enum State { Queued, Running, Done };
    std::string bytes;
    PcmSound pcm;
    std::string error;
    std::mutex lock;
    std::condition_variable finished;
    State state = Queued;

    // Only one caller ever gets true, and that one must go on to Run, or a thread in Wait would
    // never wake.
    bool Claim() {
        std::lock_guard hold(lock);
        if (state != Queued) return false;
        state = Running;
        return true;
    }
    // Decodes outside the lock, as only the claimant touches bytes until Done, and publishes the
    // result under it. A failed decode leaves no samples and the reason in error.
    void Run() {
        PcmSound out;
        std::string why;
        if (!DecodeSound(bytes, out, &why)) out.samples.clear();
        std::lock_guard hold(lock);
        pcm = std::move(out);
        error = std::move(why);
        // Swapping with an empty string gives the compressed data's memory back at once.
        std::string().swap(bytes);
        state = Done;
        finished.notify_all();
    }
    void Wait() {
        std::unique_lock hold(lock);
        finished.wait(hold, [this] { return state == Done; });
    }
};

namespace {

// The one decoding thread, started with the first clip and joined at exit.
class DecodeWorker {
public:
    static DecodeWorker& Get() {
        static DecodeWorker worker;
        return worker;
    }
    // The thread is started under the lock, so two callers cannot both start one.
    void Add(std::shared_ptr<ClipDecoding> job) {
        {
            std::lock_guard hold(lock_);
            jobs_.push_back(std::move(job));
            if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
        }
        wake_.notify_one();
    }
    ~DecodeWorker() {
        {
            std::lock_guard hold(lock_);
            // Set under the lock, so the worker cannot miss it between testing its condition and
            // going to sleep. Jobs still queued at exit are dropped.
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    void Loop() {
        for (;;) {
            std::shared_ptr<ClipDecoding> job;
            {
                std::unique_lock hold(lock_);
                wake_.wait(hold, [this] { return stop_ || !jobs_.empty(); });
                if (stop_) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs with the queue unlocked, so Add does not wait for a decode. A job the main
            // thread has claimed is simply let go.
            if (job->Claim()) job->Run();
        }
    }
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<ClipDecoding>> jobs_;
    std::thread thread_;
    bool stop_ = false;
};

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path,
                                                   const std::filesystem::path& file) {
    std::string error;
    Profile::Scope profile("audio");
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->path_ = path;
    clip->file_ = file;
    const auto slash = path.rfind('/');
    // "Sfx/Hit" gives "Hit"; a path without a slash is the name itself.
    clip->name_ = slash == std::string::npos ? path : path.substr(slash + 1);
    auto broken = [&file](const std::string& why) {
        return std::runtime_error(Cat(file.string(), ": not a playable .ogg or .wav file: ", why));
    };
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    // If the size cannot be read, the file takes the in-memory path below.
    if (!ec && bytes > kStreamBytes) {
        // Opening a stream reads only the headers; the decoding happens on the audio thread.
        auto stream = SoundStream::Open(file, &error);
        if (!stream) throw broken(error);
        if (stream->Frames() <= 0) throw broken("it holds no sound");
        clip->streamed_ = true;
        clip->frequency_ = stream->Frequency();
        clip->channels_ = stream->Channels();
        clip->frames_ = stream->Frames();
        // Divided as doubles, since a float cannot hold every frame count above 16,777,216. 110250
        // frames at 44100 Hz give 2.5 s.
        clip->length_ = static_cast<float>(static_cast<double>(clip->frames_) / clip->frequency_);
        return clip;
    }
    // The headers are checked here, so a broken file is still refused at load; the samples
    // decode on the worker (WAVE data needs none and is read at once).
    std::string data = Resources::ReadFile(file);
    std::int64_t frames = 0;
    if (!ProbeSound(data, clip->pcm_, frames, &error)) throw broken(error);
    if (frames <= 0) throw broken("it holds no sound");
    clip->frequency_ = clip->pcm_.frequency;
    clip->channels_ = clip->pcm_.channels;
    clip->frames_ = frames;
    clip->length_ = static_cast<float>(static_cast<double>(clip->frames_) / clip->frequency_);
    // Empty samples after the probe mean the data still needs decoding; the file's bytes then move
    // into the job.
    if (clip->pcm_.samples.empty()) {
        auto job = std::make_shared<ClipDecoding>();
        job->bytes = std::move(data);
        clip->decoding_ = job;
#ifdef __EMSCRIPTEN__
        clip->pcm();  // the page decodes at once: its main thread must not wait on a worker
#else
        DecodeWorker::Get().Add(std::move(job));
#endif
    }
    return clip;
}

// Returns the samples, finishing a pending decode or repeating a released one first, so the call
// may block. After a failure it logs and returns no samples.
const PcmSound& AudioClip::pcm() const {
    if (decoding_) {
        // Moving the job out makes this branch run once; later calls return pcm_ directly.
        std::shared_ptr<ClipDecoding> job = std::move(decoding_);
        if (job->Claim())
            job->Run();
        else
            job->Wait();
        const std::int64_t frames = job->pcm.Frames();
        pcm_ = std::move(job->pcm);
        if (!job->error.empty() || frames <= 0) {
            Log::Error(Cat("AudioClip '", path_, "': ", file_.string(),
                           ": not a playable .ogg or .wav file: ",
                           job->error.empty() ? "it holds no sound" : job->error));
            pcm_.samples.clear();
        } else if (frames != frames_) {
            // The length the headers gave is the clip's: the samples keep to it.
            pcm_.samples.resize(static_cast<std::size_t>(frames_) * pcm_.channels, 0);
        }
    } else if (released_) {
        // Cleared before the attempt, so a file that has gone bad is reported once and not read
        // again on each call.
        released_ = false;
        std::string error;
        PcmSound again;
        try {
            if (DecodeSound(Resources::ReadFile(file_), again, &error) &&
                again.channels == channels_) {
                again.samples.resize(static_cast<std::size_t>(frames_) * channels_, 0);
                pcm_ = std::move(again);
            } else {
                Log::Error(Cat("AudioClip '", path_, "': cannot decode ", file_.string(),
                               " again: ", error.empty() ? "its format changed" : error));
            }
        } catch (const std::exception& e) {
            Log::Error(Cat("AudioClip '", path_, "': ", e.what()));
        }
    }
    return pcm_;
}

// Does nothing for a stream, a pending decode or a clip without samples. Pointers into the samples
// taken earlier are invalid afterwards. The swap frees the memory, which clear() would keep as
// capacity.
void AudioClip::ReleasePcm() const {
    if (streamed_ || decoding_ || pcm_.samples.empty()) return;
    std::vector<std::int16_t>().swap(pcm_.samples);
    released_ = true;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(const std::string& path) {
    return Resources::Load<AudioClip>(path);
}

// Like LoadResource, but a failed load is logged and gives null instead of an exception.
std::shared_ptr<AudioClip> AudioClip::TryLoad(const std::string& path) {
    try {
        return Resources::Load<AudioClip>(path);
    } catch (const std::exception& e) {
        Log::Error(Cat("AudioClip '", path, "': ", e.what()));
        return nullptr;
    }
}

// The variant yields a plain pointer; weak_from_this joins the existing owners, and gives null if
// no shared_ptr holds the clip.
std::shared_ptr<AudioClip> AudioClip::FromVariant(const Variant& value) {
    if (value.GetKind() != Variant::Kind::Object) return nullptr;
    auto* clip = dynamic_cast<AudioClip*>(value.AsObject());
    return clip ? clip->weak_from_this().lock() : nullptr;
}

// A job still queued outlives the clip, as the worker holds its own shared_ptr to it.
AudioClip::~AudioClip() = default;

}  // namespace Tolq::Engine
