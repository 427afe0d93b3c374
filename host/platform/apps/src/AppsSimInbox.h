// The SIM inbox of the application stand-ins, as the messaging application
// keeps it: the short messages stored on the card read into the telephony
// service's store when a card is there, and a message deleted from the card
// or marked read on it.
//
// The inbox has a SIM session of its own, opened the first time from the
// caller's event handler (the phone shell's), whose task then takes the
// card's answers. Its requests run one at a time, in the order asked.
//
// - Load: the card's EF SMS record count and each used record (read or
//   unread received messages, SMS-DELIVER of TS 23.040) go into the store
//   with their record; when every record is read, the clients of received
//   messages hear TAPI_EVENT_NETTEXT_SIM_REFRESH (param1: the messages read).
//   A load asked for while one runs starts again once it ends.
// - CardGone: the card's messages leave the store, and so do the requests
//   still meant for it (the card that went answers none of them).
// - Delete: every part of a message (its whole, TapiGetNetTextWhole) is
//   freed on the card, then taken out of the store (TapiDeleteNetText, which
//   tells the adaptation and the clients); a part the card does not free
//   stays.
// - MarkRead: every unread part becomes read on the card (its record read
//   and written back with the status read) and in the store.
//
// Relies on the SIM device (sessions, file information, record reads and
// updates), the telephony service's store and the time manager's calendar.
#pragma once

#include "telsvc/TapiService.h"

namespace appsinbox {

void Load();
void CardGone();
BOOL Delete(HNetText hNetText);
void MarkRead(HNetText hNetText);

// The stored message of an EF SMS record (its status byte, then the
// service centre's address and the transfer unit), as the store keeps a
// SIM message; FALSE for a record that holds no received message.
BOOL DecodeRecord(const UINT8* record, UINT32 length, TapiNetText* pMsg);

}  // namespace appsinbox
