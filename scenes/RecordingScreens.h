// The recording screens: the recorder ("RecordSongForSwitchPlay"), the name screen
// ("_6RecordName"), the recorded-song lists ("_ManageRecorded", "ManageRecorded") and
// the recorded song's screen ("ManageRecorded2").
#pragma once

namespace sg {

// Registers them (7, 16, and 30 to 32), replacing any placeholder of the same name.
void RegisterRecordingScreens();

}  // namespace sg
