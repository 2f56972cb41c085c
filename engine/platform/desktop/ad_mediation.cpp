/*
 * Simulates the ad mediation SDK locally: loads, shows and banner refreshes change a record per ad
 * unit and report through signals posted to the main thread queue. A full-screen advert goes from
 * Load to ready, then through StartShow to its revenue event, the end of its countdown, a reward
 * if one is due, and the hidden event. Everything shares one MediationState, whose session and
 * show numbers let a queued event find out that it is out of date. Configure sets the behaviour,
 * and Reset starts over under a new session number.
 */
#include "engine/platform/desktop/ad_mediation_stand_in.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/main_thread_queue.h"
#include "engine/platform/reachability.h"

namespace {
// Error codes in the SDK's style.
constexpr int kNoFill = 204;
constexpr int kNoNetwork = -1009;
constexpr int kNotReady = -24;
constexpr int kDisplayFailed = -23;

// One record per ad unit id, whatever its format. At most one of loading and ready is set: a load
// needs both off, and its event clears loading before it sets ready.
struct Unit {
    bool loading = false;
    bool ready = false;
    // banner
    bool created = false;
    bool bannerLoaded = false;
    bool visible = false;
    Color background = Color::White();
};

struct MediationState {
    AdMediationSettings settings;
    int loadFailuresLeft = 0;
    int displayFailuresLeft = 0;
    uint64_t random = 1;
    bool initializeCalled = false;
    double initializeTime = 0;
    // Bumped by Reset so that events still queued from before are dropped.
    uint64_t session = 0;
    // Number of the latest show. The first show gets 1, which leaves 0 free to mean "no show
    // check" in PostEvent.
    uint64_t showId = 0;
    // Set by the event that ends the countdown, not worked out from the clock, so CloseShow stays
    // refused until that event has run.
    bool countdownOver = false;
    AdMediationStandIn::Show show;
    std::map<std::string, Unit, std::less<>> units;
    AdFormatEvents banner, interstitial, rewarded;
    AdMediationStandIn::Stats stats;
    AdInfo bannerLoadedInfo, bannerPaidInfo;
};
MediationState& State() {
    static MediationState state;
    return state;
}

// Each call steps the shared state, so a load's result depends on the draws before it. Loads that
// fail for want of a network or by a set failure use no draw.
double NextRandom01() {
    // splitmix64: the same fills for the same seed on every platform.
    uint64_t z = (State().random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53. The result is
    // at least 0 and below 1, so a fill rate of 1 passes every draw and a rate of 0 passes none.
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

AdFormatEvents& EventsOf(AdFormat format) {
    MediationState& s = State();
    switch (format) {
        case AdFormat::Banner:
            return s.banner;
        case AdFormat::Interstitial:
            return s.interstitial;
        case AdFormat::Rewarded:
            return s.rewarded;
    }
    return s.interstitial;
}

const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
    }
    return "?";
}

AdInfo InfoOf(const std::string& adUnit, const std::string& placement, bool withRevenue) {
    const MediationState& s = State();
    return AdInfo{adUnit, s.settings.networkName, placement, withRevenue ? s.settings.revenue : 0.0};
}

/// As InfoOf, into `info`'s own storage.
const AdInfo& KeptInfo(AdInfo& info, const std::string& adUnit, bool withRevenue) {
    const MediationState& s = State();
    info.adUnitIdentifier = adUnit;
    info.networkName = s.settings.networkName;
    info.placement.clear();
    info.revenue = withRevenue ? s.settings.revenue : 0.0;
    return info;
}

/// Posts `action` unless the SDK was reset (or, with a show id, another show began) meanwhile.
template <class F>
void PostEvent(F action, double delay = 0, uint64_t showId = 0) {
    // The session is read when the event is posted and compared when it runs. For example, if show
    // 3 posts its end and show 4 starts first, 3 no longer matches and the event is dropped.
    MainThreadQueue::Post(
        [action = std::move(action), session = State().session, showId] {
            const MediationState& s = State();
            if (s.session != session || (showId != 0 && s.showId != showId)) return;
            action();
        },
        delay);
}

// Decides the outcome at once but reports it after loadSeconds, so a network change during the
// wait does not alter it. A call for a unit that is loading or ready counts no load and raises no
// event.
void Load(AdFormat format, const std::string& adUnit) {
    MediationState& s = State();
    Unit& unit = s.units[adUnit];
    if (unit.loading || unit.ready) return;
    unit.loading = true;
    ++(format == AdFormat::Rewarded ? s.stats.rewardedLoads : s.stats.interstitialLoads);

    AdErrorInfo error;
    // The order matters: without a network, neither the failure count nor the random sequence is
    // used up. With one failure left and a fill rate of 1, the first connected load fails and the
    // next is filled.
    if (!Reachability::Any()) {
        error = {kNoNetwork, "No network connection"};
    } else if (s.loadFailuresLeft > 0) {
        --s.loadFailuresLeft;
        error = {kNoFill, "No Fill"};
    } else if (NextRandom01() >= s.settings.fillRate) {
        error = {kNoFill, "No Fill"};
    }
    PostEvent(
        [format, adUnit, error] {
            Unit& u = State().units[adUnit];
            // The unit is settled before the listeners run, so a failure listener can ask for
            // another load and a loaded listener can start the show at once.
            u.loading = false;
            if (error.code == 0) {
                u.ready = true;
                EventsOf(format).onAdLoaded.Invoke(adUnit, InfoOf(adUnit, {}, false));
            } else {
                EventsOf(format).onAdLoadFailed.Invoke(adUnit, error);
            }
        },
        s.settings.loadSeconds);
}

void Hidden(uint64_t showId) {
    PostEvent(
        [] {
            MediationState& st = State();
            if (!st.show.active) return;  // closed by hand and by its timer in one frame
            Log::Info("[AdMediation] {} closed", FormatName(st.show.format));
            // Cleared before the listeners run; clearing it afterwards would also end a show that
            // a listener had just started.
            st.show.active = false;
            EventsOf(st.show.format)
                .onAdHidden.Invoke(st.show.adUnit, InfoOf(st.show.adUnit, st.show.placement, false));
        },
        0, showId);
}

// Uses up the loaded advert: after a show or a forced display failure the unit needs another load.
// A unit that is not ready touches neither the failure count nor the current show.
void StartShow(AdFormat format, const std::string& adUnit, const std::string& placement) {
    MediationState& s = State();
    Unit& unit = s.units[adUnit];
    const AdInfo info = InfoOf(adUnit, placement, false);
    if (!unit.ready) {
        // Posted without a show number, because no show began here and the failure must be
        // reported even if another show starts meanwhile.
        PostEvent([format, adUnit, info] {
            EventsOf(format).onAdDisplayFailed.Invoke(adUnit, AdErrorInfo{kNotReady, "Ad not ready"}, info);
        });
        return;
    }
    unit.ready = false;
    if (s.displayFailuresLeft > 0) {
        --s.displayFailuresLeft;
        PostEvent([format, adUnit, info] {
            EventsOf(format).onAdDisplayFailed.Invoke(
                adUnit, AdErrorInfo{kDisplayFailed, "Failed to display ad"}, info);
        });
        return;
    }
    // A new show replaces one that never closed.
    const uint64_t id = ++s.showId;
    s.show = {true, format, adUnit, placement, Time::UnscaledSinceStart()};
    s.countdownOver = false;
    ++(format == AdFormat::Rewarded ? s.stats.rewardedShows : s.stats.interstitialShows);
    Log::Info("[AdMediation] {} shown ({})", FormatName(format),
              placement.empty() ? "no placement" : placement);

    // Only the paid event carries the revenue; the info sent with a reward or a display failure
    // holds 0.
    const AdInfo paid = InfoOf(adUnit, placement, true);
    PostEvent([format, adUnit, paid] { EventsOf(format).onAdRevenuePaid.Invoke(adUnit, paid); }, 0, id);
    PostEvent(
        [format, adUnit, info, id] {
            MediationState& st = State();
            // Set before the reward goes out, so a reward listener may already call CloseShow. If
            // autoClose then posts a second close, Hidden finds the show inactive and ignores it.
            st.countdownOver = true;
            if (format == AdFormat::Rewarded && st.settings.rewardGranted)
                EventsOf(format).onAdReceivedReward.Invoke(adUnit, AdReward{"coins", 1}, info);
            if (st.settings.autoClose && !st.settings.neverCloses) Hidden(id);
        },
        s.settings.showSeconds, id);
}

// Posts one refresh, which ends by posting the next, so a second call for the same unit would
// start a second chain. The wait is loadSeconds until the first success and bannerRefreshSeconds
// from then on: with the defaults 0.5 seconds, then 30 between refreshes.
void BannerLoad(const std::string& adUnit) {
    MediationState& s = State();
    const auto unit = s.units.try_emplace(adUnit).first;
    // The refresh runs all through play: it captures only the unit's key (map keys stay put until
    // a reset, which the session check sees first) and hands on kept infos, off the heap.
    MainThreadQueue::Post(
        [key = &unit->first, session = s.session] {
            MediationState& st = State();
            if (st.session != session) return;
            const std::string& adUnit = *key;
            Unit& u = st.units[adUnit];
            // Without a network the refresh passes silently: no failure event is raised and
            // bannerLoaded keeps its value.
            if (Reachability::Any()) {
                // A banner shown by its own loaded event counts that impression in ShowBanner.
                const bool wasVisible = u.visible;
                u.bannerLoaded = true;
                st.banner.onAdLoaded.Invoke(adUnit, KeptInfo(st.bannerLoadedInfo, adUnit, false));
                // A hidden banner still refreshes and reports its load, but earns no impression
                // and no revenue.
                if (wasVisible) {
                    ++st.stats.bannerImpressions;
                    st.banner.onAdRevenuePaid.Invoke(adUnit, KeptInfo(st.bannerPaidInfo, adUnit, true));
                }
            }
            BannerLoad(adUnit);  // the banner refreshes itself
        },
        unit->second.bannerLoaded ? s.settings.bannerRefreshSeconds : s.settings.loadSeconds);
}
}  // namespace

// The throw comes before any change of state, so a later call under other settings can still
// initialise. Repeated calls keep the first start time.
void AdMediation::InitializeSdk() {
    MediationState& s = State();
    if (s.settings.initializeThrows) throw std::runtime_error("AdMediation: initialisation failed");
    if (s.initializeCalled) return;
    s.initializeCalled = true;
    s.initializeTime = Time::UnscaledSinceStart();
    Log::Info("[AdMediation] initialising");
}

// Worked out from the clock on each call; no event announces it. With the default 0.3 seconds it
// is false 0.2 seconds after InitializeSdk and true from 0.3 on.
bool AdMediation::IsInitialized() {
    const MediationState& s = State();
    return s.initializeCalled && !s.settings.neverInitializes &&
           Time::UnscaledSinceStart() - s.initializeTime >= s.settings.initializeSeconds;
}

AdSdkConfiguration AdMediation::GetSdkConfiguration() {
    return {State().settings.countryCode};
}

AdFormatEvents& AdMediation::BannerEvents() {
    return State().banner;
}
AdFormatEvents& AdMediation::InterstitialEvents() {
    return State().interstitial;
}
AdFormatEvents& AdMediation::RewardedEvents() {
    return State().rewarded;
}

// The position is not used here. The created flag keeps each unit to one refresh chain, and the
// banner stays invisible until ShowBanner.
void AdMediation::CreateBanner(const std::string& adUnit, BannerPosition) {
    Unit& unit = State().units[adUnit];
    if (unit.created) return;
    unit.created = true;
    // The refresh hands these on all through play: their texts get their storage now.
    KeptInfo(State().bannerLoadedInfo, adUnit, false);
    KeptInfo(State().bannerPaidInfo, adUnit, true);
    BannerLoad(adUnit);
}

void AdMediation::SetBannerBackgroundColor(const std::string& adUnit, Color color) {
    State().units[adUnit].background = color;
}

void AdMediation::ShowBanner(const std::string& adUnit) {
    MediationState& s = State();
    Unit& unit = s.units[adUnit];
    if (!unit.created || unit.visible) return;
    unit.visible = true;
    // If nothing has loaded yet, the first successful refresh finds the banner visible and counts
    // the impression itself.
    if (unit.bannerLoaded) {
        ++s.stats.bannerImpressions;
        PostEvent([adUnit] { State().banner.onAdRevenuePaid.Invoke(adUnit, InfoOf(adUnit, {}, true)); });
    }
}

// The refresh chain runs on while the banner is hidden, and showing a loaded banner again counts a
// new impression.
void AdMediation::HideBanner(const std::string& adUnit) {
    State().units[adUnit].visible = false;
}

void AdMediation::LoadInterstitial(const std::string& adUnit) {
    Load(AdFormat::Interstitial, adUnit);
}
bool AdMediation::IsInterstitialReady(const std::string& adUnit) {
    // A lookup with find adds no unit, where operator[] would create one for an unknown id.
    auto it = State().units.find(adUnit);
    return it != State().units.end() && it->second.ready;
}
void AdMediation::ShowInterstitial(const std::string& adUnit, const std::string& placement,
                                   const std::string&) {
    StartShow(AdFormat::Interstitial, adUnit, placement);
}

void AdMediation::LoadRewardedAd(const std::string& adUnit) {
    Load(AdFormat::Rewarded, adUnit);
}
bool AdMediation::IsRewardedAdReady(const std::string& adUnit) {
    // The ready flag belongs to the unit id and not to a format, so the same lookup serves both.
    return IsInterstitialReady(adUnit);
}
void AdMediation::ShowRewardedAd(const std::string& adUnit, const std::string& placement,
                                 const std::string&) {
    StartShow(AdFormat::Rewarded, adUnit, placement);
}

void AdMediation::ShowMediationDebugger() {
    Log::Info("[AdMediation] mediation debugger (nothing to show locally)");
}
void AdMediation::ShowCreativeDebugger() {
    Log::Info("[AdMediation] creative debugger (nothing to show locally)");
}

const AdMediationStandIn::Show& AdMediationStandIn::CurrentShow() {
    return State().show;
}

// Runs on unscaled time and stops at 0. With showSeconds at 2, it gives 1.5 after half a second,
// and 0 after 2.3 seconds even if the event that ends the countdown is still queued.
double AdMediationStandIn::CloseCountdown() {
    const MediationState& s = State();
    if (!s.show.active || s.countdownOver) return 0;
    return std::max(0.0, s.settings.showSeconds - (Time::UnscaledSinceStart() - s.show.startTime));
}

void AdMediationStandIn::CloseShow() {
    const MediationState& s = State();
    if (!s.show.active || !s.countdownOver || s.settings.neverCloses) return;
    Hidden(s.showId);
}

void AdMediationStandIn::ClickShow() {
    const MediationState& s = State();
    if (!s.show.active) return;
    const AdFormat format = s.show.format;
    const AdInfo info = InfoOf(s.show.adUnit, s.show.placement, false);
    PostEvent([format, info] { EventsOf(format).onAdClicked.Invoke(info.adUnitIdentifier, info); }, 0,
              s.showId);
}

void AdMediationStandIn::ClickBanner(const std::string& adUnit) {
    if (!BannerVisible(adUnit)) return;
    PostEvent([adUnit] { State().banner.onAdClicked.Invoke(adUnit, InfoOf(adUnit, {}, false)); });
}

// A banner shown before its first load does not count as visible yet, so ClickBanner ignores it
// too.
bool AdMediationStandIn::BannerVisible(const std::string& adUnit) {
    auto it = State().units.find(adUnit);
    return it != State().units.end() && it->second.visible && it->second.bannerLoaded;
}

Color AdMediationStandIn::BannerBackground(const std::string& adUnit) {
    auto it = State().units.find(adUnit);
    return it != State().units.end() ? it->second.background : Color::White();
}

const AdMediationStandIn::Stats& AdMediationStandIn::Counters() {
    return State().stats;
}

// Units, listeners, counters and queued events stay as they are. A load already under way keeps
// the outcome it was given.
void AdMediationStandIn::Configure(const AdMediationSettings& settings) {
    MediationState& s = State();
    s.settings = settings;
    s.loadFailuresLeft = settings.loadFailures;
    s.displayFailuresLeft = settings.displayFailures;
    s.random = settings.seed;
}

const AdMediationSettings& AdMediationStandIn::Settings() {
    return State().settings;
}

void AdMediationStandIn::Reset() {
    const AdMediationSettings settings = State().settings;
    // The session must move on across the reset: starting again at 0 would let events queued
    // during an earlier session 0 pass the check in PostEvent.
    const uint64_t session = State().session + 1;
    State() = MediationState{};
    State().session = session;
    // Goes through Configure so that the failure counts and the random seed are set again along
    // with the settings.
    Configure(settings);
}
