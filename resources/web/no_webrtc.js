// Velvane preview: page scripts find no WebRTC in any frame. It reaches
// servers past the request filter; the engine's own WebRTC policy closes it
// too, this takes the constructors away as well.
(function () {
    for (const name of ['RTCPeerConnection', 'webkitRTCPeerConnection', 'RTCDataChannel', 'RTCIceCandidate',
                        'RTCSessionDescription', 'RTCRtpSender', 'RTCRtpReceiver', 'RTCRtpTransceiver',
                        'RTCDtlsTransport', 'RTCIceTransport', 'RTCSctpTransport', 'RTCCertificate']) {
        try { delete window[name]; } catch (e) {}
        try { Object.defineProperty(window, name, { value: undefined, configurable: false, writable: false }); }
        catch (e) {}
    }
})();
