// WTLS key computation: the master secret from the key exchange, the MAC
// secrets, bulk keys and IVs of each key-refresh block, and the verify data
// of the Finished messages, over the platform's P_hash.
#pragma once

#include "WtlsTypes.h"

// The keys of one side (fSend 1: the client's write keys, 0: the server's)
// for the key-refresh block starting at seqNum, with the master secret made
// first for block 0 of a full handshake.
WTLSResult WtlsComputeSecurityParams(UINT16 seqNum, BOOL fSend,
                                     tagWTLSConnectionState* pCurrentConnection);
// The key-block step alone; any failure is -2016.
WTLSResult WimWtlsComputeKeys(UINT16 seqNum, BOOL fSend,
                              tagWTLSConnectionState* pCurrentConnection);
// The key block of side fSide (1 client, 0 server) for the block whose
// sequence number seqNumNBO holds in network byte order, split into MAC
// secret, bulk key and IV. A failure leaves the side's previous keys.
WTLSResult WtlsComputeKeys(BOOL fSide, UINT16 seqNumNBO,
                           tagWTLSConnectionState* pCurrentConnection);
// The master secret of the session from a pre-master secret.
WTLSResult WtlsComputeMasterSecret(const UINT8* pPreMaster, UINT32 preMasterSize,
                                   tagWTLSConnectionState* pCurrentConnection);
// The 12 verify-data bytes (fLabel 0 client, 1 server) in a new block.
WTLSResult WtlsGetFinishedVerifyData(UINT8** ppVerifyData, BOOL fLabel,
                                     tagWTLSConnectionState* pCurrentConnection);
// The platform digest algorithm behind a WTLS MAC algorithm.
int WtlsPrfAlgorithm(UINT8 macAlgo);
