"""A speech server for Orca that speaks nowhere.

Orca logs every utterance ("SPEECH OUTPUT: ...") in its debug file before it
hands it to its speech server; with no sound device its usual server,
speech-dispatcher, keeps Orca waiting for ever. The end-to-end test names
this module as Orca's speech server factory in its settings, and reads what
Orca said from the log.
"""

from orca import speechserver


class SpeechServer(speechserver.SpeechServer):
    """Takes every utterance and says nothing."""

    _server = None

    @staticmethod
    def getFactoryName():
        return "Silent"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._server is None:
            SpeechServer._server = SpeechServer()
        return SpeechServer._server

    @staticmethod
    def shutdownActiveServers():
        SpeechServer._server = None

    def getInfo(self):
        return ["Silent", "silent"]

    def getVoiceFamilies(self):
        return []
