#pragma once

class TfrZfDB;

/// After a save or a cancel the frame's list reads its rows again (staying on the same row), so that it shows what
/// the database holds: the descriptions of the keys chosen and the values the save itself filled in.
void qpcRefreshAfterSave(TfrZfDB *frame);
